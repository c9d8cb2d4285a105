#include "sdk/skyvar/terminal/color.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/scoped_colors.hpp"
#include "tests/support/scoped_env.hpp"

namespace sdk::terminal {
namespace {

TEST(ColorTest, Decision) {
  struct Case {
    const char* env;
    const char* user;
    bool terminal;
    bool want;
  };
  const std::vector<Case> cases = {
      // The environment's "false" and "true" win over everything.
      {"false", "true", true, false},
      {"false", "", true, false},
      {"true", "false", false, true},
      {"true", "", false, true},
      // Otherwise the user's "false" and "true" decide.
      {"", "false", true, false},
      {"TRUE", "false", true, false},
      {"", "true", false, true},
      {"yes", "true", false, true},
      // Otherwise colour follows the terminal. Comparisons are exact.
      {"", "", true, true},
      {"", "", false, false},
      {"TRUE", "", false, false},
      {"FALSE", "", true, true},
      {"", "False", true, true},
      {"", "TRUE", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecideColors(c.env, c.user, c.terminal), c.want)
        << "env=" << c.env << " user=" << c.user << " terminal=" << c.terminal;
}

// The environment value is the first non-empty one of the pair.
TEST(ColorTest, EnvironmentPair) {
  testsupport::ScopedColors colors(true);
  testsupport::ScopedEnv env;
  env.Set("ORVANECLOUD_COLOR", "false");
  env.Set("SKYVAR_COLOR", "true");
  EXPECT_FALSE(ColorsEnabled());
  env.Set("ORVANECLOUD_COLOR", "");
  UserAskedForColors = "false";
  EXPECT_TRUE(ColorsEnabled());
}

TEST(ColorTest, StylesAreBoldColourCodes) {
  const std::vector<std::pair<std::function<std::string(std::string_view)>, const char*>> styles = {
      {HeaderColor, "\x1b[1;39mx\x1b[0m"},
      {CommandColor, "\x1b[1;33mx\x1b[0m"},
      {FailureColor, "\x1b[1;31mx\x1b[0m"},
      {SuccessColor, "\x1b[1;32mx\x1b[0m"},
      {EntityNameColor, "\x1b[1;36mx\x1b[0m"},
      {PromptColor, "\x1b[1;36mx\x1b[0m"},
      {TableContentHeaderColor, "\x1b[1;36mx\x1b[0m"},
      {WarningColor, "\x1b[1;35mx\x1b[0m"},
  };
  {
    testsupport::ScopedColors colors(true);
    for (const auto& [style, want] : styles) EXPECT_EQ(style("x"), want);
  }
  testsupport::ScopedColors colors(false);
  for (const auto& [style, want] : styles) EXPECT_EQ(style("x"), "x");
}

TEST(ColorTest, Decolorize) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x1b[1;36mname\x1b[0m", "name"},
      {"a\x1b[Kb\x1b[mc\x1b[5|d", "abcd"},
      {"\x1b[12;34mx", "x"},
      // Three numbers, three digits or a missing number are not colour sequences.
      {"\x1b[1;2;3m", "\x1b[1;2;3m"},
      {"\x1b[123m", "\x1b[123m"},
      {"\x1b[;1m", "\x1b[;1m"},
      {"\x1b[1;m", "\x1b[1;m"},
      {"plain [1m", "plain [1m"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(Decolorize(in), want);
}

TEST(ColorTest, EscapeControlsShowsControlsAndBidirectionalMarksEscaped) {
  testsupport::ScopedColors colors(false);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\x1b[2Jb\r\x7f\xc2\x9b", "a\\x1b[2Jb\\r\\x7f\\u009b"},
      {"line\ntab\tkept", "line\ntab\tkept"},
      // Every bidirectional control, wherever it stands.
      {"www\u202egnp.exe.example.com", "www\\u202egnp.exe.example.com"},
      {"\u202a\u202b\u202c\u202d\u202e", "\\u202a\\u202b\\u202c\\u202d\\u202e"},
      {"\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
      {"x\u200ey\u200fz\u061c", "x\\u200ey\\u200fz\\u061c"},
      // Their neighbours are text: joiners, separators, other letters.
      {"\u200d\u2029\u202f\u2065\u206a\u061b\u0639\u20ac\u2026",
       "\u200d\u2029\u202f\u2065\u206a\u061b\u0639\u20ac\u2026"},
      // A sequence cut short is left as it is.
      {"end\xe2\x80", "end\xe2\x80"},
      {"end\xd8", "end\xd8"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(EscapeControls(in), want) << in;
}

}  // namespace
}  // namespace sdk::terminal
