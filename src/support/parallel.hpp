#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace support {

/// The most tasks of one Parallelize call that run at the same time. Each
/// task of a group usually holds a connection (and its open files) to the
/// service: a group of hundreds would otherwise run out of the process's
/// descriptors and fail requests that, sent one by one, would succeed. The
/// largest fixed group (the 28 reads of domain-settings) still goes out at
/// once.
inline constexpr std::size_t kMaxInFlight = 32;

/// Runs task(0) ... task(count - 1), up to kMaxInFlight of them at the same
/// time, and returns once every one has ended; the calling thread runs tasks
/// too. Each task writes only its own slot of whatever the caller gathers
/// results in. When tasks throw, the others still run, and the exception of
/// the lowest index is rethrown once all have ended.
void Parallelize(std::size_t count, const std::function<void(std::size_t)>& task);

/// Runs the tasks as above.
void Parallelize(const std::vector<std::function<void()>>& tasks);

}  // namespace support
