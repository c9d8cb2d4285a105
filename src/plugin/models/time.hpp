#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Times the service sends as RFC 3339 texts, kept with the offset they were
// written in so that tables and JSON output show them as the service did.
namespace quarn::models {

/// A date and time with its zone offset.
class Time {
 public:
  /// Reads "2018-11-02T09:41:26.353148Z" or "2018-11-02T09:41:26+05:30"
  /// (fraction optional, any number of digits, nanoseconds kept). Throws
  /// DecodeError for any other text or an impossible date or time.
  static Time Parse(std::string_view text);

  /// "2018-11-02 09:41:26.353148 +0000 UTC": the time in its own zone, the
  /// fraction only when not zero (trailing zeros removed), the offset, and
  /// "UTC" for a time written with "Z"; a numeric offset has no zone name, so
  /// the offset stands again in its place ("+0530 +0530").
  std::string String() const;

  /// The RFC 3339 form with the fraction when not zero; "Z" for offset zero.
  std::string RFC3339() const;

  /// Whole seconds since the Unix epoch (the fraction dropped).
  std::int64_t Unix() const;

  bool operator==(const Time&) const = default;

 private:
  int year_ = 1, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
  std::int32_t nanos_ = 0;
  int offsetMinutes_ = 0;
  bool utc_ = true;
};

}  // namespace quarn::models
