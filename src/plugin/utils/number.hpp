#pragma once

#include <cstdint>
#include <string_view>

// Numbers typed by a user, read strictly: decimal notation only (no
// hexadecimal, octal or blanks), and only values the number's kind holds.
namespace quarn::utils {

/// Why a text is not a number of its kind.
enum class NumberProblem {
  kNone,
  /// Not written as the kind's decimal form (an empty text included).
  kSyntax,
  /// Well written, but beyond what the kind holds.
  kRange,
  /// A word for an infinite or undefined value ("inf", "NaN"), which no
  /// option takes and JSON cannot carry.
  kNotFinite,
};

/// A whole number: an optional sign and decimal digits, nothing else, within
/// 64 bits. Stores the number in `value` when there is no problem.
NumberProblem ParseWhole(std::string_view text, std::int64_t& value);

/// A real number: an optional sign, decimal digits with an optional point and
/// an optional exponent ("0.5", "-3", "2.5e-3"), finite as a 64-bit
/// floating-point number; one too small to hold ("1e-400") reads as zero.
/// Stores the number in `value` when there is no problem.
NumberProblem ParseReal(std::string_view text, double& value);

}  // namespace quarn::utils
