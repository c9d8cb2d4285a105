#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Relative time windows ("the last 6 hours", "the last month") worked out on
// the client's clock. "Now" and the local time zone come from one injectable
// Clock, so tests fix both. Hours are plain durations, so a daylight-saving
// change never makes "6h" five or seven hours; days and months move the
// calendar in the local zone (a week back is the same wall-clock time seven
// days ago), normalised the way calendar date construction does (31 March
// minus one month is 31 February, that is 3 March).
namespace quarn::utils {

/// An instant, in nanoseconds since the Unix epoch.
using TimePoint = std::chrono::sys_time<std::chrono::nanoseconds>;

/// Calendar fields as a wall clock shows them. Fields outside their range
/// are carried into the next larger one when the fields are turned into an
/// instant (month 0 is December of the year before, day 0 the last day of the
/// month before, hour -3 is 21:00 the day before).
struct CivilTime {
  std::int64_t year = 1970;
  std::int64_t month = 1;
  std::int64_t day = 1;
  std::int64_t hour = 0;
  std::int64_t minute = 0;
  std::int64_t second = 0;

  bool operator==(const CivilTime&) const = default;
};

/// Days from 1970-01-01 to the date, month and day carried as above.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);

/// The fields as seconds since the epoch, read as if the wall clock were UTC.
std::int64_t SecondsFromCivil(const CivilTime& t);

/// The UTC calendar fields of a count of seconds since the epoch.
CivilTime CivilFromSeconds(std::int64_t seconds);

/// A time zone: the offset from UTC in force at each instant.
class TimeZone {
 public:
  virtual ~TimeZone() = default;

  /// Seconds east of UTC in force at the instant `unixSeconds`.
  virtual std::int64_t OffsetAt(std::int64_t unixSeconds) const = 0;

  /// The wall-clock fields at the instant.
  CivilTime ToLocal(std::int64_t unixSeconds) const;

  /// The instant the wall clock shows `local` (fields normalised first). A
  /// time that occurs twice (the clock turned back) is the earlier one; a
  /// time the clock skipped is read with the offset before the change, so it
  /// lands as far after the change as it lay after its start.
  std::int64_t FromLocal(const CivilTime& local) const;
};

/// The zone of the process's environment (TZ), as the C library reads it.
const TimeZone& LocalZone();

/// Where "now" and the local zone come from.
struct Clock {
  std::function<TimePoint()> Now;
  const TimeZone* Zone = nullptr;
};

/// The system clock in the process's zone.
Clock SystemClock();

/// How far a window reaches back: a count of hours, days or months.
struct Span {
  enum Unit { kHour, kDay, kMonth };
  std::int64_t count = 0;
  Unit unit = kHour;
};

/// The instant `span` before `now`: hours as a plain duration; days and months
/// by moving the calendar field of `now` as read in `zone`, keeping the
/// wall-clock time of day and the fraction of a second.
TimePoint Before(TimePoint now, Span span, const TimeZone& zone);

/// `t` in UTC as "YYYY-MM-DDThh:mm:ssZ"; a fraction of a second is dropped.
std::string UTCSeconds(TimePoint t);

/// The instant `unixSeconds` seconds after the epoch in the same form, for
/// instants beyond the years a TimePoint holds (about 1678 to 2261); nothing
/// when its year is not one of 0000 to 9999, which four digits cannot write.
std::optional<std::string> UTCSeconds(std::int64_t unixSeconds);

/// Whole minutes from `from` to `to`, truncated toward zero.
std::int64_t MinutesBetween(TimePoint from, TimePoint to);

/// a * b, or nothing when the product does not fit in 64 bits.
std::optional<std::int64_t> CheckedMul(std::int64_t a, std::int64_t b);
/// a - b, or nothing when the difference does not fit in 64 bits.
std::optional<std::int64_t> CheckedSub(std::int64_t a, std::int64_t b);

}  // namespace quarn::utils
