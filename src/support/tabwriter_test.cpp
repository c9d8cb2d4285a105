/*
 * Runs Align over a table of named cases, each an input text, options and the exact expected
 * output, covering elastic blocks, the uncounted last cell, minimum width, padding character,
 * UTF-8 widths, tab padding, empty cells and empty input.
 */
#include "support/tabwriter.hpp"

#include <gtest/gtest.h>

namespace support::tabwriter {
namespace {

TEST(TabWriter, AlignsColumnBlocks) {
  // Braced in field order min_width, tab_width, padding, pad_char: at least one character, tabs of
  // eight, two blanks of padding, blank as filler.
  const Options help{1, 8, 2, ' '};  // the help printer's settings
  // No minimum and one blank of padding, so a column is exactly its widest cell plus one.
  const Options tight{0, 8, 1, ' '};
  struct Case {
    const char* name;
    std::string text;
    Options options;
    std::string want;
  } cases[] = {
      // Column 0 spans all four lines; column 1 is two blocks, cut by the line that lacks it.
      {"elastic blocks", "aaaa\tbbb\td\naa\tb\tdd\na\t\naa\tcccc\teee\n", help,
       "aaaa  bbb  d\naa    b    dd\na     \naa    cccc  eee\n"},
      {"text after the last tab is no cell", "a\tlong text here\nbb\tx\n", tight,
       "a  long text here\nbb x\n"},
      {"a line without tabs ends the block", "a\tx\nno tabs\nlonger\ty\n", tight, "a x\nno tabs\nlonger y\n"},
      {"minimum width", "a\tb\nab\tc\n", {5, 8, 1, ' '}, "a    b\nab   c\n"},
      {"padding and pad character", "a\tb\nabc\tc\n", {0, 8, 3, '.'}, "a.....b\nabc...c\n"},
      {"UTF-8 characters count one each", "\u00e9\tx\n\u65e5\u672c\u8a9e\ty\nab\tz", tight,
       "\u00e9   x\n\u65e5\u672c\u8a9e y\nab  z"},
      {"padding with tabs rounds to tab stops",
       "a\tb\tc\td\t.\n123\t12345\t1234567\t123456789\t.\n",
       {0, 8, 0, '\t'},
       "a\tb\tc\td\t\t.\n123\t12345\t1234567\t123456789\t.\n"},
      {"a last cell ended by a tab but not by a line feed is not padded", "a\tb\nccc\tdd\t", tight,
       "a   b\nccc dd"},
      {"empty cells", "\t\n\tx\n", help, "  \n  x\n"},
      {"no text", "", help, ""},
  };
  // The case name is streamed with a mismatch so the failing case can be found in the table.
  for (const auto& c : cases) EXPECT_EQ(Align(c.text, c.options), c.want) << c.name;
}

}  // namespace
}  // namespace support::tabwriter
