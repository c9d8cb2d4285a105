/*
 * Reads RFC 3339 date-times into Time and writes them back in two text forms. A small Scanner
 * walks the text left to right. Each of its steps either consumes fixed-width digits or one
 * expected character, or fails without moving. Parse chains these steps, checks the calendar
 * ranges only after the whole text is read, and throws DecodeError on any failure. String and
 * RFC3339 share FractionText for the trimmed fraction, and Unix converts through the civil-seconds
 * helper before subtracting the stored offset.
 */
#include "plugin/models/time.hpp"

#include <fmt/format.h>

#include "plugin/models/json_fields.hpp"
#include "plugin/utils/time_window.hpp"

namespace quarn::models {
namespace {

bool LeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `month` must be in the range 1 to 12, because kDays is indexed directly. Parse checks that
  // range before calling this. February has 29 days in 2020 and 2000, but 28 in 1900 and 2019.
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  // Reads exactly n digits. On short text or any non-digit it returns false and leaves both the
  // position and `out` unchanged, so "2018-1-02" fails at the month.
  bool Digits(std::size_t n, int& out) {
    if (i_ + n > s_.size()) return false;
    int v = 0;
    for (std::size_t k = 0; k < n; ++k) {
      char c = s_[i_ + k];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    i_ += n;
    out = v;
    return true;
  }

  bool Char(char c) {
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }

  bool Peek(char c) const { return i_ < s_.size() && s_[i_] == c; }

  // The digits after the point: at least one; those past nine are dropped.
  bool Fraction(std::int32_t& nanos) {
    std::size_t start = i_;
    std::int32_t v = 0;
    int used = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      if (used < 9) {
        v = v * 10 + (s_[i_] - '0');
        ++used;
      }
      ++i_;
    }
    // Pads to nine digits so the value counts nanoseconds: ".5" gives 500000000. Digits after the
    // ninth were skipped by the loop.
    for (; used < 9; ++used) v *= 10;
    nanos = v;
    // True only if at least one digit followed the point, so "26.Z" is refused.
    return i_ > start;
  }

  bool AtEnd() const { return i_ == s_.size(); }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

std::string FractionText(std::int32_t nanos) {
  if (nanos == 0) return "";
  // Takes nine zero-padded digits and cuts the trailing zeros: 353148000 gives ".353148" and
  // 500000000 gives ".5".
  std::string digits = fmt::format("{:09d}", nanos);
  digits.erase(digits.find_last_not_of('0') + 1);
  return "." + digits;
}

}  // namespace

Time Time::Parse(std::string_view text) {
  Time t;
  Scanner s(text);
  bool ok = s.Digits(4, t.year_) && s.Char('-') && s.Digits(2, t.month_) && s.Char('-') &&
            s.Digits(2, t.day_) && s.Char('T') && s.Digits(2, t.hour_) && s.Char(':') &&
            s.Digits(2, t.minute_) && s.Char(':') && s.Digits(2, t.second_);
  // The fraction is optional, but a point must be followed by digits.
  if (ok && s.Char('.')) ok = s.Fraction(t.nanos_);
  if (ok && s.Char('Z')) {
    t.utc_ = true;
  } else if (ok && (s.Peek('+') || s.Peek('-'))) {
    // After the sign, only hh:mm with hours under 24 and minutes under 60 is accepted. "+0530"
    // fails at the missing colon, and "-08:00" stores -480.
    int sign = s.Peek('-') ? -1 : 1;
    s.Char(sign < 0 ? '-' : '+');
    int oh = 0, om = 0;
    ok = s.Digits(2, oh) && s.Char(':') && s.Digits(2, om) && oh < 24 && om < 60;
    t.utc_ = false;
    t.offsetMinutes_ = sign * (oh * 60 + om);
  } else {
    ok = false;
  }
  // Trailing text such as "Zjunk" fails AtEnd. The month check comes before DaysIn, so DaysIn only
  // ever sees a valid month. A second of 60 is refused.
  ok = ok && s.AtEnd() && t.month_ >= 1 && t.month_ <= 12 && t.day_ >= 1 &&
       t.day_ <= DaysIn(t.year_, t.month_) && t.hour_ < 24 && t.minute_ < 60 && t.second_ < 60;
  if (!ok) throw DecodeError::Text(fmt::format("parsing time \"{}\": not an RFC 3339 date and time", text));
  return t;
}

std::string Time::String() const {
  int off = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
  // The offset is written without a colon; for example, -480 minutes gives "-0800". The zone name
  // is "UTC" only for a time written with "Z"; otherwise the offset is repeated.
  std::string offset = fmt::format("{}{:02d}{:02d}", offsetMinutes_ < 0 ? '-' : '+', off / 60, off % 60);
  return fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}{} {} {}", year_, month_, day_, hour_, minute_,
                     second_, FractionText(nanos_), offset, utc_ ? "UTC" : offset);
}

std::string Time::RFC3339() const {
  int off = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
  // Offset zero is written "Z" even when the text said "+00:00", so such a time does not reproduce
  // its original text.
  std::string zone = offsetMinutes_ == 0
                         ? "Z"
                         : fmt::format("{}{:02d}:{:02d}", offsetMinutes_ < 0 ? '-' : '+', off / 60, off % 60);
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}{}{}", year_, month_, day_, hour_, minute_,
                     second_, FractionText(nanos_), zone);
}

std::int64_t Time::Unix() const {
  // Subtracting the offset from local civil seconds gives UTC: 12:00 at +02:00 loses 7200 seconds.
  // The fraction is ignored.
  return utils::SecondsFromCivil({year_, month_, day_, hour_, minute_, second_}) - offsetMinutes_ * 60LL;
}

}  // namespace quarn::models
