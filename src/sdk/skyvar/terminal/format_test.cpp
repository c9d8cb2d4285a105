/*
 * Checks SprintfArgs, Sprintf and detail::Message against tables of formats, arguments and exact
 * expected text. Each loop streams the format into the failure message, so a failing row can be
 * told apart. The rows cover widths, precision and flags. They also cover verb and type mismatches
 * written as %!verb(type=value) markers, missing and extra arguments, and values such as a CRN, an
 * exception, a string_view and a null C string.
 */
#include "sdk/skyvar/terminal/format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "sdk/skyvar/crn/crn.hpp"

namespace sdk::terminal {
namespace {

struct Case {
  const char* format;
  std::vector<FormatArg> args;
  const char* want;
};

TEST(SprintfTest, Conversions) {
  // Width and precision count characters, not bytes: "é" is two UTF-8 bytes, yet "%3s" adds only
  // two spaces and "%.2s" keeps "hé".
  const std::vector<Case> cases = {
      {"%s has %d records", {"zone", 3}, "zone has 3 records"},
      {"%v|%v|%v|%v", {true, -7, 2.5, "x"}, "true|-7|2.5|x"},
      {"[%5s][%-5s]", {"ab", "ab"}, "[   ab][ab   ]"},
      {"[%3s]", {"é"}, "[  é]"},
      {"%.2s", {"héllo"}, "hé"},
      {"%04d/%02d", {-42, 7}, "-042/07"},
      {"%+d % d", {5, 5}, "+5  5"},
      {"%d %d",
       {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max()},
       "-9223372036854775808 18446744073709551615"},
      {"%x %X %#x", {255, "hi", 255u}, "ff 6869 0xff"},
      {"%.0fms %.2f %f", {2.5, 3.14159, 1.0}, "2ms 3.14 1.000000"},
      {"%e", {1234.5}, "1.234500e+03"},
      {"%v %v %v %v %v",
       {1e6, 100000.0, 1e-5, 0.0001, 123456789.0},
       "1e+06 100000 1e-05 0.0001 1.23456789e+08"},
      {"%v %v", {0.1f, -0.0}, "0.1 -0"},
      {"%q", {"a\"b\n\x01é"}, "\"a\\\"b\\n\\x01é\""},
      {"%t", {false}, "false"},
      {"100%%", {}, "100%"},
      {"%s", {std::string("50%d")}, "50%d"},
  };
  for (const auto& c : cases) EXPECT_EQ(SprintfArgs(c.format, c.args), c.want) << c.format;
}

// Mistakes show in the output instead of throwing or losing the message.
TEST(SprintfTest, MistakesAreMarkedNotThrown) {
  const std::vector<Case> cases = {
      {"%d", {"abc"}, "%!d(string=abc)"},
      {"%s", {42}, "%!s(int=42)"},
      {"%t", {1.5}, "%!t(float64=1.5)"},
      {"%s and %s", {"a"}, "a and %!s(MISSING)"},
      {"done", {3, "x"}, "done%!(EXTRA int=3, string=x)"},
      {"100%", {}, "100%!(NOVERB)"},
      {"%z", {7u}, "%!z(uint=7)"},
  };
  for (const auto& c : cases) EXPECT_EQ(SprintfArgs(c.format, c.args), c.want) << c.format;
}

TEST(SprintfTest, ValuesOfOtherKinds) {
  auto crn = crn::Parse("crn:v1:skyvar:public:quarnline:global:a/123::instance:id");
  EXPECT_EQ(Sprintf("%s", crn), crn.String());
  EXPECT_EQ(Sprintf("error: %v", std::runtime_error("boom")), "error: boom");
  std::string_view view = "view";
  // A null const char* prints as nothing, so only the separating space follows "view".
  EXPECT_EQ(Sprintf("%s %s", view, static_cast<const char*>(nullptr)), "view ");
}

TEST(SprintfTest, MessageWithoutValuesIsNotAFormat) {
  // With no values the text comes back unchanged, so "%s" and a lone "%" stay literal; once a
  // value is given, "%%" becomes "%" and %d takes 50.
  EXPECT_EQ(detail::Message("50% done %s"), "50% done %s");
  EXPECT_EQ(detail::Message("%d%% done", 50), "50% done");
}

}  // namespace
}  // namespace sdk::terminal
