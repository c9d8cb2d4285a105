#include "support/parallel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace support {
namespace {

// Every task waits until all have started: run one after another, they would
// give up waiting and report it.
TEST(Parallelize, RunsAGroupWithinTheBoundAllAtOnceAndJoinsIt) {
  constexpr std::size_t kTasks = kMaxInFlight;
  std::mutex mu;
  std::condition_variable cv;
  std::size_t started = 0;
  std::vector<int> slots(kTasks, 0);
  Parallelize(kTasks, [&](std::size_t i) {
    std::unique_lock lock(mu);
    ++started;
    cv.notify_all();
    bool together = cv.wait_for(lock, std::chrono::seconds(10), [&] { return started == kTasks; });
    slots[i] = together ? static_cast<int>(i) + 1 : -1;
  });
  for (std::size_t i = 0; i < kTasks; ++i) EXPECT_EQ(slots[i], static_cast<int>(i) + 1) << i;
}

// A larger group fills the bound and never goes beyond it: the first tasks
// wait until the bound is reached, which only happens when that many run at
// once; every task still runs exactly once.
TEST(Parallelize, KeepsALargeGroupWithinTheBound) {
  constexpr std::size_t kTasks = 10 * kMaxInFlight + 3;
  std::mutex mu;
  std::condition_variable cv;
  std::size_t inFlight = 0, most = 0;
  bool filled = false;
  std::vector<int> runs(kTasks, 0);
  Parallelize(kTasks, [&](std::size_t i) {
    std::unique_lock lock(mu);
    most = std::max(most, ++inFlight);
    if (inFlight == kMaxInFlight) filled = true;
    cv.notify_all();
    cv.wait_for(lock, std::chrono::seconds(10), [&] { return filled; });
    ++runs[i];
    --inFlight;
  });
  EXPECT_TRUE(filled);
  EXPECT_EQ(most, kMaxInFlight);
  EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), static_cast<long>(kTasks));
}

TEST(Parallelize, RethrowsTheFirstFailureAfterEveryTaskEnded) {
  std::atomic<int> finished = 0;
  std::vector<std::function<void()>> tasks = {
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++finished;
      },
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        throw std::runtime_error("second");
      },
      [&] { throw std::invalid_argument("third"); },
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        ++finished;
      },
  };
  try {
    Parallelize(tasks);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "second");
  }
  EXPECT_EQ(finished, 2);
}

}  // namespace
}  // namespace support
