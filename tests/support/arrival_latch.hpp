#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

/// Holds fake-service handlers until a number of requests have arrived (or the
/// test lets them go), so a test can prove that requests really are in flight
/// together. Every wait has a time limit: a harness must never hang a test.
class ArrivalLatch {
 public:
  explicit ArrivalLatch(int expected) : expected_(expected) {}
  ArrivalLatch(const ArrivalLatch&) = delete;
  ArrivalLatch& operator=(const ArrivalLatch&) = delete;

  /// Counts one arrival, then waits until `expected` have arrived or Release
  /// was called; false when the time limit passed first.
  bool ArriveAndWait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    return changed_.wait_for(lock, limit, [&] { return released_ || arrived_ >= expected_; });
  }

  /// Waits (from the test's side) until at least `count` have arrived.
  bool WaitForArrivals(int count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return arrived_ >= count; });
  }

  /// Lets every waiting and later arrival through at once.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  int arrived() const {
    std::lock_guard lock(mutex_);
    return arrived_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  const int expected_;
  int arrived_ = 0;
  bool released_ = false;
};

}  // namespace testsupport
