#include <fmt/format.h>

#include <ctime>

#include "sdk/skyvar/http/timestamp.hpp"

namespace sdk::http {

std::string Timestamp(std::chrono::system_clock::time_point at) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  long offset = tm.tm_gmtoff;
  if (offset == 0) return std::string(buf) + "Z";
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  return fmt::format("{}{}{:02d}:{:02d}", buf, sign, offset / 3600, offset / 60 % 60);
}

}  // namespace sdk::http
