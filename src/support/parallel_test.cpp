#include "support/parallel.hpp"

#include <gtest/gtest.h>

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
TEST(Parallelize, RunsAllTasksAtOnceAndJoinsThem) {
  constexpr std::size_t kTasks = 30;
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
