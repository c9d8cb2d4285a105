/*
 * Reads POSIX TZ rule texts into a TimeZone. Reader walks the text once with a single index.
 * ParsePosixZone calls Name and Time, then optionally Name, Time and two Date reads, and returns
 * null at the first failure. PosixZone::OffsetAt places both ChangeDate values in UTC for the
 * instant's year and picks the offset by which side of them the instant lies.
 */
#include "plugin/utils/posix_zone.hpp"

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace quarn::utils {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// A date on which the zone changes, in the year it is asked for.
struct ChangeDate {
  enum Kind { kJulianNoLeap, kZeroBasedDay, kMonthWeekDay } kind = kMonthWeekDay;
  int a = 0, b = 0, c = 0;        // day; day; month, week, weekday
  std::int64_t time = 2 * kHour;  // local time of day of the change

  // Seconds from the start of `year` (local) to the change.
  std::int64_t SecondsIntoYear(std::int64_t year) const {
    const std::int64_t jan1 = DaysFromCivil(year, 1, 1);
    std::int64_t day = 0;  // days since 1 January
    switch (kind) {
      // Jn never counts 29 February, so in a leap year every day from J60 on moves one later: J60
      // in 2024 gives day 60, which is 1 March.
      case kJulianNoLeap: {
        day = a - 1;
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        if (leap && a >= 60) ++day;
        break;
      }
      // Plain n does count 29 February: 59 is 29 February in 2024 and 1 March otherwise.
      case kZeroBasedDay:
        day = b;
        break;
      case kMonthWeekDay: {
        const std::int64_t first = DaysFromCivil(year, a, 1);
        // 1970-01-01 was a Thursday (weekday 4).
        const std::int64_t firstWeekday = ((first % 7) + 7 + 4) % 7;
        // Steps forward to the first wanted weekday, then on by whole weeks; the added 7s keep C++
        // remainders non-negative. M3.5.0 in 2024: 1 March is a Friday (5), so the first Sunday is
        // the 3rd, and four weeks on is the 31st.
        std::int64_t date = first + (c - firstWeekday + 7) % 7 + 7 * (b - 1);
        // Week 5 means the last one: a date past the month's end steps back a week at a time.
        // Month 13 carries into January through DaysFromCivil.
        const std::int64_t nextMonth = DaysFromCivil(year, a + 1, 1);
        while (date >= nextMonth) date -= 7;
        day = date - jan1;
        break;
      }
    }
    // time may be negative or past 24 hours, which moves the change into another day.
    return day * kDay + time;
  }
};

class PosixZone final : public TimeZone {
 public:
  std::int64_t stdOffset = 0;  // seconds east of UTC
  std::optional<std::int64_t> dstOffset;
  ChangeDate start, end;

  std::int64_t OffsetAt(std::int64_t t) const override {
    if (!dstOffset) return stdOffset;
    // The year is read on the standard-time wall clock, and both changes are placed in that year.
    const std::int64_t year = CivilFromSeconds(t + stdOffset).year;
    // The change to daylight time is given in standard time, the change back
    // in daylight time.
    const std::int64_t yearStart = SecondsFromCivil({year, 1, 1, 0, 0, 0});
    const std::int64_t on = yearStart + start.SecondsIntoYear(year) - stdOffset;
    const std::int64_t off = yearStart + end.SecondsIntoYear(year) - *dstOffset;
    // CET-1CEST,M3.5.0,M10.5.0/3 in 2024: on is 02:00 CET and off is 03:00 CEST, both 01:00 UTC.
    // On a southern rule off comes first, and daylight lies outside [off, on).
    const bool daylight = on < off ? (t >= on && t < off) : !(t >= off && t < on);
    return daylight ? *dstOffset : stdOffset;
  }
};

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool AtEnd() const { return i_ == s_.size(); }
  bool Take(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // At the end this gives '\0', which is neither a digit nor a comma to any caller.
  char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }

  // A zone name: three or more letters, or <...> of letters, digits, + and -.
  bool Name() {
    if (Take('<')) {
      std::size_t n = 0;
      while (i_ < s_.size() && s_[i_] != '>') {
        char c = s_[i_++];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-') return false;
        ++n;
      }
      // Both forms need at least three characters, so "UT0" and "<AB>1" are refused.
      return n >= 3 && Take('>');
    }
    std::size_t n = 0;
    while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) ++i_, ++n;
    return n >= 3;
  }

  // Reads at most maxDigits digits and leaves any further digits for the caller's next check to
  // refuse.
  std::optional<int> Number(int maxDigits) {
    int value = 0, digits = 0;
    while (digits < maxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (s_[i_++] - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }

  // [+|-]hh[:mm[:ss]], hours up to `maxHours`; seconds, signed as written.
  std::optional<std::int64_t> Time(int maxHours) {
    std::int64_t sign = 1;
    if (Take('-'))
      sign = -1;
    else
      Take('+');
    auto h = Number(3);
    if (!h || *h > maxHours) return std::nullopt;
    std::int64_t seconds = *h * kHour;
    if (Take(':')) {
      auto m = Number(2);
      if (!m || *m > 59) return std::nullopt;
      seconds += *m * 60;
      if (Take(':')) {
        auto sec = Number(2);
        if (!sec || *sec > 59) return std::nullopt;
        seconds += *sec;
      }
    }
    return sign * seconds;
  }

  std::optional<ChangeDate> Date() {
    ChangeDate d;
    if (Take('M')) {
      auto m = Number(2);
      if (!m || *m < 1 || *m > 12 || !Take('.')) return std::nullopt;
      auto w = Number(1);
      if (!w || *w < 1 || *w > 5 || !Take('.')) return std::nullopt;
      auto wd = Number(1);
      if (!wd || *wd > 6) return std::nullopt;
      d = {ChangeDate::kMonthWeekDay, *m, *w, *wd};
    } else if (Take('J')) {
      auto n = Number(3);
      if (!n || *n < 1 || *n > 365) return std::nullopt;
      d = {ChangeDate::kJulianNoLeap, *n};
    } else {
      auto n = Number(3);
      if (!n || *n > 365) return std::nullopt;
      d = {ChangeDate::kZeroBasedDay, 0, *n};
    }
    if (Take('/')) {
      auto t = Time(167);
      if (!t) return std::nullopt;
      d.time = *t;
    }
    return d;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::unique_ptr<TimeZone> ParsePosixZone(std::string_view rule) {
  Reader r(rule);
  auto zone = std::make_unique<PosixZone>();
  if (!r.Name()) return nullptr;
  auto west = r.Time(24);
  if (!west) return nullptr;
  // The text gives hours west, so the sign flips: "CST-8" becomes 28800 east.
  zone->stdOffset = -*west;
  if (r.AtEnd()) return zone;
  if (!r.Name()) return nullptr;
  zone->dstOffset = zone->stdOffset + kHour;
  // A daylight offset is present only when what follows is not the comma before the dates.
  if (!r.AtEnd() && r.Peek() != ',') {
    auto dstWest = r.Time(24);
    if (!dstWest) return nullptr;
    zone->dstOffset = -*dstWest;
  }
  zone->start = {ChangeDate::kMonthWeekDay, 3, 2, 0};
  zone->end = {ChangeDate::kMonthWeekDay, 11, 1, 0};
  if (r.AtEnd()) return zone;
  if (!r.Take(',')) return nullptr;
  auto start = r.Date();
  if (!start || !r.Take(',')) return nullptr;
  auto end = r.Date();
  // Anything other than a comma and two dates after the names is refused, and so is trailing text.
  if (!end || !r.AtEnd()) return nullptr;
  zone->start = *start;
  zone->end = *end;
  return zone;
}

}  // namespace quarn::utils
