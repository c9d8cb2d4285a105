#include "plugin/utils/number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace quarn::utils {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// from_chars reads no "+"; a "+" before what it does read is dropped.
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

NumberProblem Verdict(std::from_chars_result result, std::string_view text) {
  if (result.ec == std::errc::result_out_of_range && result.ptr == text.data() + text.size())
    return NumberProblem::kRange;
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return NumberProblem::kSyntax;
  return NumberProblem::kNone;
}

// Whether the decimal number `number`, well written but out of a double's
// range, is out of it by being too small rather than too large: its first
// non-zero digit, shifted by the exponent, stands after the point.
bool BelowOne(std::string_view number) {
  if (number.starts_with('-')) number.remove_prefix(1);
  auto e = number.find_first_of("eE");
  std::string_view mantissa = number.substr(0, e);
  auto point = std::min(mantissa.find('.'), mantissa.size());
  auto first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return true;
  // The power of ten of the first non-zero digit, and the exponent, both held
  // well inside 64 bits: an exponent longer than that is counted no further.
  std::int64_t order = first < point ? static_cast<std::int64_t>(point - first) - 1
                                     : -static_cast<std::int64_t>(first - point);
  std::int64_t exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = number.substr(e + 1);
    bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    for (char c : digits) exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000'000);
    if (negative) exponent = -exponent;
  }
  return order + exponent < 0;
}

}  // namespace

NumberProblem ParseWhole(std::string_view text, std::int64_t& value) {
  std::string_view digits = WithoutPlus(text);
  std::string_view unsigned_ = digits.starts_with('-') ? digits.substr(1) : digits;
  if (unsigned_.empty()) return NumberProblem::kSyntax;
  for (char c : unsigned_)
    if (!IsDigit(c)) return NumberProblem::kSyntax;
  std::int64_t read = 0;
  auto problem = Verdict(std::from_chars(digits.data(), digits.data() + digits.size(), read), digits);
  if (problem == NumberProblem::kNone) value = read;
  return problem;
}

NumberProblem ParseReal(std::string_view text, double& value) {
  // The general format reads decimal notation only (no "0x" forms, no
  // blanks), and besides it the words "inf" and "nan", which are told apart.
  std::string_view number = WithoutPlus(text);
  double read = 0;
  auto problem = Verdict(std::from_chars(number.data(), number.data() + number.size(), read), number);
  // A number too small for a double is read as the nearest one, a zero of
  // its sign, as JSON readers and strtod read it; only too large is refused.
  if (problem == NumberProblem::kRange && BelowOne(number)) {
    read = number.starts_with('-') ? -0.0 : 0.0;
    problem = NumberProblem::kNone;
  }
  if (problem == NumberProblem::kNone && !std::isfinite(read)) problem = NumberProblem::kNotFinite;
  if (problem == NumberProblem::kNone) value = read;
  return problem;
}

}  // namespace quarn::utils
