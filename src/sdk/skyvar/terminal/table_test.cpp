/*
 * Checks DisplayWidth against known column counts. It also checks the exact text PrintableTable
 * writes: alignment, styling with colours on or off, escaping, multi-line cells, short and surplus
 * rows, one header across Prints, widths that grow, flushing in whole lines, and an empty header
 * list.
 */
#include "sdk/skyvar/terminal/table.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scoped_colors.hpp"

namespace sdk::terminal {
namespace {

TEST(DisplayWidthTest, CountsTerminalColumns) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"alpha", 5},
      {"日本語字", 8},
      {"Ａ1", 3},                  // full-width A
      {"e\xcc\x81", 1},            // e and a combining acute accent
      {"\x1b[1;36mab\x1b[0m", 2},  // colour sequences take no room
      {"a\xff", 2},                // a stray byte counts one
      {"", 0},
  };
  // On a failure, the input text is printed alongside.
  for (const auto& [text, want] : cases) EXPECT_EQ(DisplayWidth(text), want) << text;
}

TEST(TableTest, AlignsColumnsByWidestCell) {
  testsupport::ScopedColors colors(false);
  std::ostringstream out;
  auto table = NewTable(out, {"Name", "ID"});
  table->Add("alpha", "1");
  table->Add("b", "22");
  table->Print();
  // "alpha" sets the first column to 5. "Name" gets one blank of padding plus the three separating
  // blanks.
  EXPECT_EQ(out.str(),
            "Name    ID   \n"
            "alpha   1   \n"
            "b       22   \n");
}

TEST(TableTest, StylesHeadersAndFirstCellsWithoutCountingTheSequences) {
  testsupport::ScopedColors colors(true);
  std::ostringstream out;
  auto table = NewTable(out, {"Name", "ID"});
  table->Add("alpha", "1");
  table->Add("b", "22");
  table->Print();
  EXPECT_EQ(out.str(),
            "\x1b[1;39mName\x1b[0m    \x1b[1;39mID\x1b[0m   \n"
            "\x1b[1;36malpha\x1b[0m   1   \n"
            "\x1b[1;36mb\x1b[0m       22   \n");
}

TEST(TableTest, MultiLineCellsContinueDownwards) {
  testsupport::ScopedColors colors(true);
  std::ostringstream out;
  auto table = NewTable(out, {"", ""});
  table->Add("Key", "one\ntwo");
  table->Add("Long key", "x");
  table->Print();
  // The continuation line's first cell is empty but still styled.
  EXPECT_EQ(out.str(),
            "\x1b[1;39m\x1b[0m           \x1b[1;39m\x1b[0m   \n"
            "\x1b[1;36mKey\x1b[0m        one   \n"
            "\x1b[1;36m\x1b[0m           two   \n"
            "\x1b[1;36mLong key\x1b[0m   x   \n");
}

TEST(TableTest, WideStyledFirstCellsAndEscapedControlsAlign) {
  testsupport::ScopedColors colors(true);
  std::ostringstream out;
  auto table = NewTable(out, {"Name", "Value", "End"});
  table->Add("日本", "a\x01", "x");
  table->Add("abcde", "\r", "y");
  table->Print();
  // Widths are the columns shown: two for each wide character, the escape's
  // own text, no room for the styling.
  EXPECT_EQ(out.str(),
            "\x1b[1;39mName\x1b[0m    \x1b[1;39mValue\x1b[0m   \x1b[1;39mEnd\x1b[0m   \n"
            "\x1b[1;36m日本\x1b[0m    a\\x01   x   \n"
            "\x1b[1;36mabcde\x1b[0m   \\r      y   \n");
}

// A bidirectional control is shown as its escape and measured as such, so
// the columns after it stay aligned.
TEST(TableTest, BidirectionalControlsAreEscapedAndAligned) {
  testsupport::ScopedColors colors(false);
  std::ostringstream out;
  auto table = NewTable(out, {"Name", "ID"});
  table->Add("www\u202egnp.exe.example.com", "r1");
  table->Add("example.com", "r2");
  table->Print();
  EXPECT_EQ(out.str(),
            "Name                           ID   \n"
            "www\\u202egnp.exe.example.com   r1   \n"
            "example.com                    r2   \n");
}

TEST(TableTest, WideCharactersAndShortRows) {
  testsupport::ScopedColors colors(false);
  std::ostringstream out;
  auto table = NewTable(out, {"A", "B", "C"});
  table->Add("日本語字", "b", "c");
  // Column A is 8 wide, so "x" gets 7 blanks of padding and 3 separating blanks.
  table->Add("x");  // only its own cell, padded to the column
  // The fourth cell has no header. It follows column C with no padding.
  table->Add("p", "q", "r", "surplus");
  table->Print();
  EXPECT_EQ(out.str(),
            "A          B   C   \n"
            "日本語字   b   c   \n"
            "x          \n"
            "p          q   r   surplus   \n");
}

TEST(TableTest, HeaderOnceAndWidthsKeepGrowing) {
  testsupport::ScopedColors colors(false);
  std::ostringstream out;
  auto table = NewTable(out, {"Name", "ID"});
  table->Print();
  table->Print();
  // Two Prints with no rows give the header once. The second Print writes nothing.
  EXPECT_EQ(out.str(), "Name   ID   \n");
  table->Add("much longer", "1");
  table->Print();
  // The header stays at the old width of 4. The later row is padded to the new width of 11.
  EXPECT_EQ(out.str(),
            "Name   ID   \n"
            "much longer   1   \n");
}

// Keeps what each flush delivered.
class Flushes : public std::stringbuf {
 public:
  std::vector<std::string> pieces;

 protected:
  // Runs on each flush of the stream. It records what was buffered since the last flush and then
  // empties the buffer.
  int sync() override {
    pieces.push_back(str());
    str("");
    return 0;
  }
};

TEST(TableTest, ALongTableIsWrittenInPiecesOfWholeLines) {
  testsupport::ScopedColors colors(false);
  Flushes buffer;
  std::ostream out(&buffer);
  auto table = NewTable(out, {"Name", "ID"});
  // The widest name, "record-19999", is 12 columns; with 3 padding blanks the first column of each
  // line spans 15. "Name" therefore gets 11 blanks.
  std::string want = "Name" + std::string(11, ' ') + "ID   \n";
  for (int i = 0; i < 20000; ++i) {
    std::string name = "record-" + std::to_string(i);
    table->Add(name, std::to_string(i));
    want += name + std::string(15 - name.size(), ' ') + std::to_string(i) + "   \n";
  }
  table->Print();
  ASSERT_GT(buffer.pieces.size(), 2u);
  std::string got;
  // Every delivered piece must be non-empty and end on a line feed. Joined together, the pieces
  // must equal the whole table.
  for (const auto& piece : buffer.pieces) {
    ASSERT_FALSE(piece.empty());
    EXPECT_EQ(piece.back(), '\n');
    got += piece;
  }
  EXPECT_EQ(got, want);
}

TEST(TableTest, NoHeadersPrintsAnEmptyLine) {
  // Colours are left as they are, since an empty header line holds no styled text.
  std::ostringstream out;
  auto table = NewTable(out, {});
  table->Print();
  EXPECT_EQ(out.str(), "\n");
}

}  // namespace
}  // namespace sdk::terminal
