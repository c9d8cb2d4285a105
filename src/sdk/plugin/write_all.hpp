#pragma once

#include <string_view>

namespace sdk::plugin {

/// Writes all of `bytes` to the file descriptor, continuing after partial
/// writes, interruptions and a full non-blocking pipe. A closed reader is an
/// error, not the end of the process. Throws std::system_error.
void writeAll(int fd, std::string_view bytes);

}  // namespace sdk::plugin
