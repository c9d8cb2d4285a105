/*
 * Table-driven checks of ParseWhole and ParseReal: each case names a text, the NumberProblem
 * expected and the value expected afterwards. The output starts at 0 and the parsers store only on
 * kNone, so every refused case expects 0, which also checks that a refusal leaves the output as it
 * was.
 */
#include "plugin/utils/number.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quarn::utils {
namespace {

// Among the refused texts, "+-5" keeps its "+" because WithoutPlus drops one only when no second
// sign follows. "9223372036854775808", one past the largest int64, passes the digit check and
// reaches from_chars, which reports it as out of range.
TEST(Number, WholeNumbersAreDecimalAndSixtyFourBits) {
  constexpr auto kNone = NumberProblem::kNone;
  constexpr auto kSyntax = NumberProblem::kSyntax;
  constexpr auto kRange = NumberProblem::kRange;
  struct Case {
    const char* text;
    NumberProblem problem;
    std::int64_t value;
  } cases[] = {
      {"0", kNone, 0},
      {"42", kNone, 42},
      {"-1", kNone, -1},
      {"+7", kNone, 7},
      {"010", kNone, 10},  // decimal, not octal
      {"3000000000", kNone, 3000000000},
      {"9223372036854775807", kNone, std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", kNone, std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", kRange, 0},
      {"-99999999999999999999", kRange, 0},
      {"", kSyntax, 0},
      {"-", kSyntax, 0},
      {"+", kSyntax, 0},
      {"+-5", kSyntax, 0},
      {"--5", kSyntax, 0},
      {"0x10", kSyntax, 0},
      {"1e3", kSyntax, 0},
      {"2.0", kSyntax, 0},
      {" 5", kSyntax, 0},
      {"5 ", kSyntax, 0},
      {"1_000", kSyntax, 0},
      {"abc", kSyntax, 0},
  };
  for (const auto& c : cases) {
    std::int64_t value = 0;
    // The text is streamed into each failure message, so a failing row names itself.
    EXPECT_EQ(ParseWhole(c.text, value), c.problem) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

// Underflow reads as zero but overflow is refused: "100e-326" lies below the smallest subnormal
// and reads as 0, "1e-310" and "4.9e-324" are subnormal yet held, and "0.001e312", whose first
// digit stands at 10^309, is kRange.
TEST(Number, RealNumbersAreDecimalAndFinite) {
  constexpr auto kNone = NumberProblem::kNone;
  constexpr auto kSyntax = NumberProblem::kSyntax;
  constexpr auto kRange = NumberProblem::kRange;
  constexpr auto kNotFinite = NumberProblem::kNotFinite;
  struct Case {
    const char* text;
    NumberProblem problem;
    double value;
  } cases[] = {
      {"0.5", kNone, 0.5},        {"-3", kNone, -3},
      {"+.25", kNone, 0.25},      {"2.5e-3", kNone, 0.0025},
      {"1E2", kNone, 100},        {"1.7976931348623157e308", kNone, std::numeric_limits<double>::max()},
      {"1e400", kRange, 0},       {"-1e400", kRange, 0},
      {"1e-400", kNone, 0},       {"-1e-400", kNone, -0.0},
      {"+0.0001e-320", kNone, 0}, {"1e-99999999999999999999", kNone, 0},
      {"1e-310", kNone, 1e-310},  {"4.9e-324", kNone, 4.9e-324},
      {"100e-326", kNone, 0},     {"0.001e312", kRange, 0},
      {"NaN", kNotFinite, 0},     {"+nan", kNotFinite, 0},
      {"Inf", kNotFinite, 0},     {"-infinity", kNotFinite, 0},
      {"", kSyntax, 0},           {".", kSyntax, 0},
      {"1e", kSyntax, 0},         {"infinite", kSyntax, 0},
      {"0x10", kSyntax, 0},       {"0x1p3", kSyntax, 0},
      {"1,5", kSyntax, 0},        {" 1", kSyntax, 0},
      {"+-1", kSyntax, 0},
  };
  for (const auto& c : cases) {
    double value = 0;
    EXPECT_EQ(ParseReal(c.text, value), c.problem) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace quarn::utils
