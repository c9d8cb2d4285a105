/*
 * Opens the trace file for appending, created with mode 0600.
 */
#include <fcntl.h>

#include "sdk/skyvar/trace/trace_file.hpp"

namespace sdk::trace {

int OpenTraceFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

}  // namespace sdk::trace
