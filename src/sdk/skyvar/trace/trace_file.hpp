#pragma once

#include <string>

namespace sdk::trace {

/// Opens the trace file for appending, creating it readable by the owner only
/// (the trace holds request and response headers); bytes are written as they
/// are. Returns the descriptor, or -1 with errno set.
int OpenTraceFile(const std::string& path);

}  // namespace sdk::trace
