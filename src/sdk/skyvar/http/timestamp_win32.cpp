#include <fmt/format.h>

#include <ctime>

#include "sdk/skyvar/http/timestamp.hpp"

namespace sdk::http {

std::string Timestamp(std::chrono::system_clock::time_point at) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm tm{};
  ::localtime_s(&tm, &t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  // The local time read as UTC, less the moment itself: the offset from UTC.
  std::tm local = tm;
  long offset = static_cast<long>(::_mkgmtime(&local) - t);
  if (offset == 0) return std::string(buf) + "Z";
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  return fmt::format("{}{}{:02d}:{:02d}", buf, sign, offset / 3600, offset / 60 % 60);
}

}  // namespace sdk::http
