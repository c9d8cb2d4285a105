#include "support/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <system_error>

namespace support {

void Parallelize(std::size_t count, const std::function<void(std::size_t)>& task) {
  // Each worker takes the next index not yet taken until none is left, so at
  // most `workers` tasks are in flight and every index runs exactly once.
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failures(count);
  auto work = [&] {
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      try {
        task(i);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };

  const std::size_t workers = std::min(count, kMaxInFlight);
  std::vector<std::future<void>> helpers;
  helpers.reserve(workers);
  for (std::size_t w = 1; w < workers; ++w) {
    try {
      helpers.push_back(std::async(std::launch::async, work));
    } catch (const std::system_error&) {
      break;  // no thread to be had: the workers already running take the rest
    }
  }
  work();
  for (auto& h : helpers) h.get();
  for (const auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

void Parallelize(const std::vector<std::function<void()>>& tasks) {
  Parallelize(tasks.size(), [&tasks](std::size_t i) { tasks[i](); });
}

}  // namespace support
