#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "plugin/utils/posix_zone.hpp"
#include "plugin/utils/time_window.hpp"
#include "sdk/skyvar/env.hpp"

namespace quarn::utils {
namespace {

// The zone the Windows settings choose, with its daylight-saving rules.
std::int64_t SystemOffsetAt(std::int64_t unixSeconds) {
  // FILETIME counts 100-nanosecond steps from 1601, and SYSTEMTIME ends with 30827.
  constexpr std::int64_t kFrom1601 = 11644473600;
  constexpr std::int64_t kLast = 910692730085;  // 30827-12-31 23:59:59
  const std::int64_t t = std::clamp<std::int64_t>(unixSeconds, -kFrom1601, kLast);
  const std::uint64_t ticks = static_cast<std::uint64_t>(t + kFrom1601) * 10000000ULL;
  FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{}, local{};
  if (!::FileTimeToSystemTime(&ft, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return 0;
  const CivilTime wall{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
  return SecondsFromCivil(wall) - t;
}

// TZ, when set to a POSIX rule, as the C library reads it on Linux; else the
// zone of the Windows settings. Windows has no zone database to look up a
// name such as "Europe/Berlin" in, so such a TZ leaves the Windows zone.
class WindowsLocalZone final : public TimeZone {
 public:
  std::int64_t OffsetAt(std::int64_t unixSeconds) const override {
    std::lock_guard lock(mu_);
    return rule_ ? rule_->OffsetAt(unixSeconds) : SystemOffsetAt(unixSeconds);
  }

  // Reads TZ again, as tzset does.
  void Reset() {
    const std::string tz = sdk::skyvar::Getenv("TZ");
    std::lock_guard lock(mu_);
    if (tz == text_ && (rule_ || tz.empty())) return;
    text_ = tz;
    rule_ = tz.empty() ? nullptr : ParsePosixZone(tz);
  }

 private:
  mutable std::mutex mu_;
  std::string text_;
  std::unique_ptr<TimeZone> rule_;
};

}  // namespace

const TimeZone& LocalZone() {
  static WindowsLocalZone zone;
  zone.Reset();
  return zone;
}

}  // namespace quarn::utils
