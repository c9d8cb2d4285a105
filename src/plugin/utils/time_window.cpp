/*
 * Calendar arithmetic on days counted from 1970-01-01, built on floor division so that negative
 * counts and out-of-range fields carry correctly. TimeZone's conversions, Before, the UTC
 * formatting and the checked arithmetic all build on it. Before moves days and months by a
 * ToLocal, one changed field, then a FromLocal, which inverts OffsetAt by trying the offsets a day
 * either side.
 */
#include "plugin/utils/time_window.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quarn::utils {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Floor division and its remainder, for negative values too.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // C++ division truncates toward zero, so the result is one lower when the signs differ and a
  // remainder is left.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
  return a - FloorDiv(a, b) * b;
}

}  // namespace

std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Carry the month into the year first, then count from the first of the month.
  year += FloorDiv(month - 1, 12);
  // Month 0 gives FloorDiv(-1, 12) = -1 and FloorMod 11, which is December of the year before.
  month = FloorMod(month - 1, 12) + 1;
  // Days from civil of the first of the month (H. Hinnant's algorithm).
  const std::int64_t y = month <= 2 ? year - 1 : year;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The day is added last, so day 0 or 31 runs into the neighbouring month by plain arithmetic.
  return era * 146097 + doe - 719468 + (day - 1);
}

std::int64_t SecondsFromCivil(const CivilTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime CivilFromSeconds(std::int64_t seconds) {
  const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
  // FloorMod keeps the time of day in [0, 86400) before the epoch too: -1 is 1969-12-31 23:59:59.
  const std::int64_t rest = FloorMod(seconds, kSecondsPerDay);
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {y, m, d, rest / 3600, rest % 3600 / 60, rest % 60};
}

CivilTime TimeZone::ToLocal(std::int64_t unixSeconds) const {
  return CivilFromSeconds(unixSeconds + OffsetAt(unixSeconds));
}

std::int64_t TimeZone::FromLocal(const CivilTime& local) const {
  const std::int64_t wall = SecondsFromCivil(local);
  // Zones change their offset at most once in a few days, so the offsets a
  // day either side are the only candidates.
  const std::int64_t earlyOffset = OffsetAt(wall - kSecondsPerDay);
  const std::int64_t lateOffset = OffsetAt(wall + kSecondsPerDay);
  const std::int64_t early = wall - earlyOffset;
  const std::int64_t late = wall - lateOffset;
  // 31 March 2024 02:30 in CET: offsets 3600 and 7200 give 01:30 and 00:30 UTC. Neither holds, so
  // early (03:30 CEST) is returned. On 27 October at 02:30 both hold, and 00:30 UTC is returned.
  const bool earlyHolds = OffsetAt(early) == earlyOffset;
  const bool lateHolds = OffsetAt(late) == lateOffset;
  if (earlyHolds && lateHolds) return std::min(early, late);
  if (lateHolds) return late;
  return early;  // it holds, or the wall time was skipped
}

Clock SystemClock() {
  return {
      .Now =
          [] {
            // Now reads the clock on each call. Zone points at the static object LocalZone
            // returns.
            return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
          },
      .Zone = &LocalZone(),
  };
}

TimePoint Before(TimePoint now, Span span, const TimeZone& zone) {
  using std::chrono::nanoseconds;
  using std::chrono::seconds;
  if (span.unit == Span::kHour) return now - std::chrono::hours(span.count);
  // floor rather than truncation keeps the fraction non-negative before the epoch; it is added
  // back unchanged.
  const auto whole = std::chrono::floor<seconds>(now);
  const nanoseconds fraction = now - whole;
  CivilTime local = zone.ToLocal(whole.time_since_epoch().count());
  // Only one field moves, and FromLocal normalises it: 31 March minus one month is 31 February,
  // which is 2 March in 2024.
  if (span.unit == Span::kDay)
    local.day -= span.count;
  else
    local.month -= span.count;
  return TimePoint(seconds(zone.FromLocal(local))) + fraction;
}

std::string UTCSeconds(TimePoint t) {
  // A TimePoint's years are all within four digits.
  return *UTCSeconds(std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count());
}

std::optional<std::string> UTCSeconds(std::int64_t unixSeconds) {
  const CivilTime c = CivilFromSeconds(unixSeconds);
  if (c.year < 0 || c.year > 9999) return std::nullopt;
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}Z", c.year, c.month, c.day, c.hour, c.minute,
                     c.second);
}

std::int64_t MinutesBetween(TimePoint from, TimePoint to) {
  return std::chrono::duration_cast<std::chrono::minutes>(to - from).count();
}

std::optional<std::int64_t> CheckedMul(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  // The builtin returns true when the exact product does not fit; the wrapped value left in out is
  // then dropped.
  if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
  return out;
}

std::optional<std::int64_t> CheckedSub(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_sub_overflow(a, b, &out)) return std::nullopt;
  return out;
}

}  // namespace quarn::utils
