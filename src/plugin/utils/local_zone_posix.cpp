#include <cstdint>
#include <ctime>

#include "plugin/utils/time_window.hpp"

namespace quarn::utils {
namespace {

// The C library's reading of TZ: the offset is what its local calendar
// fields differ from UTC's at the instant.
class PosixLocalZone final : public TimeZone {
 public:
  std::int64_t OffsetAt(std::int64_t unixSeconds) const override {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return 0;
    const CivilTime local{tm.tm_year + 1900LL, tm.tm_mon + 1LL, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    return SecondsFromCivil(local) - unixSeconds;
  }
};

}  // namespace

const TimeZone& LocalZone() {
  tzset();
  static const PosixLocalZone zone;
  return zone;
}

}  // namespace quarn::utils
