#include "plugin/utils/number.hpp"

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
  if (problem == NumberProblem::kNone && !std::isfinite(read)) problem = NumberProblem::kNotFinite;
  if (problem == NumberProblem::kNone) value = read;
  return problem;
}

}  // namespace quarn::utils
