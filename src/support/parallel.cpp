#include "support/parallel.hpp"

#include <exception>
#include <future>

namespace support {

void Parallelize(std::size_t count, const std::function<void(std::size_t)>& task) {
  std::vector<std::future<void>> running;
  running.reserve(count);
  // Should starting a thread fail, the futures already made still wait for
  // their tasks when they go out of scope, so no task outlives the call.
  for (std::size_t i = 0; i < count; ++i) running.push_back(std::async(std::launch::async, task, i));
  std::exception_ptr first;
  for (auto& f : running) {
    try {
      f.get();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void Parallelize(const std::vector<std::function<void()>>& tasks) {
  Parallelize(tasks.size(), [&tasks](std::size_t i) { tasks[i](); });
}

}  // namespace support
