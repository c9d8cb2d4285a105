#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace support {

/// Runs task(0) ... task(count - 1) at the same time, each on its own thread,
/// and returns once every one has ended. Each task writes only its own slot
/// of whatever the caller gathers results in. When tasks throw, the exception
/// of the lowest index is rethrown, after all have ended.
void Parallelize(std::size_t count, const std::function<void(std::size_t)>& task);

/// Runs the tasks at the same time, as above.
void Parallelize(const std::vector<std::function<void()>>& tasks);

}  // namespace support
