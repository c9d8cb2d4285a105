#include "sdk/skyvar/terminal/console_colors.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace sdk::terminal {
namespace {

// What a console without escape-sequence support is asked to do.
struct Recorder {
  std::string log;
  AnsiSplitter splitter{[this](std::string_view t) { log.append("[").append(t).append("]"); },
                        [this](const std::vector<int>& sgr) {
                          log += "{";
                          for (int n : sgr) log += std::to_string(n) + ",";
                          log += "}";
                        }};
};

TEST(AnsiSplitterTest, SplitsTextAndGraphicsSequences) {
  struct Case {
    std::vector<std::string> writes;
    std::string want;
  } cases[] = {
      {{"plain\n"}, "[plain\n]"},
      {{"\x1b[1;32mOK\x1b[0m\n"}, "{1,32,}[OK]{0,}[\n]"},
      {{"a\x1b[mb"}, "[a]{}[b]"},
      // A sequence cut between two writes is completed by the second.
      {{"x\x1b[1;3", "6my"}, "[x]{1,36,}[y]"},
      {{"x\x1b", "[0m"}, "[x]{0,}"},
      // Erase-line and other sequences are dropped; a lone escape is text.
      {{"a\x1b[Kb"}, "[a][b]"},
      {{"a\x1bxb"}, "[a][\x1bx][b]"},
  };
  for (const auto& c : cases) {
    Recorder r;
    for (const auto& w : c.writes) r.splitter.Write(w);
    r.splitter.Flush();
    EXPECT_EQ(r.log, c.want) << c.want;
  }
}

TEST(AnsiSplitterTest, FlushHandsOnAnUnfinishedSequenceAsText) {
  Recorder r;
  r.splitter.Write("end\x1b[1");
  r.splitter.Flush();
  EXPECT_EQ(r.log, "[end][\x1b[1]");
}

TEST(ConsoleAttributesTest, TheProgramsStylesBecomeConsoleAttributes) {
  // Grey on blue: the console's colours before the program wrote anything.
  const std::uint16_t original = 0x17;
  struct Case {
    std::vector<int> sgr;
    std::uint16_t want;
  } cases[] = {
      {{1, 32}, 0x1a},  // bold green: green + intensity, background kept
      {{1, 31}, 0x1c},  // bold red
      {{1, 33}, 0x1e},  // bold yellow
      {{1, 35}, 0x1d},  // bold magenta
      {{1, 36}, 0x1b},  // bold cyan
      {{1, 39}, 0x1f},  // bold default foreground
      {{0}, original},     {{}, original},     {{1, 32, 0}, original},
      {{1, 32, 22}, 0x12}, {{4, 1, 36}, 0x1b},  // underline is not shown
  };
  for (const auto& c : cases) EXPECT_EQ(ConsoleAttributes(original, original, c.sgr), c.want);
}

}  // namespace
}  // namespace sdk::terminal
