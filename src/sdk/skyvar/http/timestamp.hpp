#pragma once

#include <chrono>
#include <string>

namespace sdk::http {

/// Local time in RFC 3339 form with whole seconds: "Z" for a zero offset,
/// else +hh:mm. timestamp_posix.cpp and timestamp_win32.cpp implement it.
std::string Timestamp(std::chrono::system_clock::time_point at);

}  // namespace sdk::http
