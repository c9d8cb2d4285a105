#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace support {

/// A value built once at start-up (translated tables and the like) and read
/// by the rest of the run. When start-up has not set it (unit tests), the
/// first read builds it. Every value ever set is kept, so a reference handed
/// out stays valid when a test sets another one.
template <typename T>
class StartupValue {
 public:
  explicit StartupValue(std::function<T()> build) : build_(std::move(build)) {}

  void Set(T value) {
    std::lock_guard lock(mu_);
    Keep(std::move(value));
  }

  const T& Get() {
    std::lock_guard lock(mu_);
    if (current_ == nullptr) Keep(build_());
    return *current_;
  }

 private:
  void Keep(T value) {
    kept_.push_back(std::make_unique<const T>(std::move(value)));
    current_ = kept_.back().get();
  }

  std::function<T()> build_;
  std::mutex mu_;
  const T* current_ = nullptr;
  std::vector<std::unique_ptr<const T>> kept_;
};

}  // namespace support
