/*
 * Runs terminalUI over string streams. The tests check that texts without values are not used as
 * formats, that OK and FAILED are coloured, and that control characters are escaped in messages
 * and tables but not in verbatim output. They also cover how a failed write is remembered, the
 * answers and errors of each kind of question, the raw writer, and whole lines from concurrent
 * threads.
 */
#include "sdk/skyvar/terminal/ui.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/output_state.hpp"
#include "tests/support/scoped_colors.hpp"

namespace sdk::terminal {
namespace {

class UITest : public ::testing::Test {
 protected:
  // Translations are set up before each test, so the texts in T("OK") and T("FAILED") resolve.
  void SetUp() override { i18n::Init(); }

  std::istringstream in_;
  std::ostringstream out_;
  // This member must come after in_ and out_, which it binds to, so they are built before it.
  terminalUI ui_{in_, out_};
};

// Texts without values are printed as they are: a "%" in a translated or
// server text stays a "%".
TEST_F(UITest, TextsWithoutValuesAreNotFormats) {
  testsupport::ScopedColors colors(true);
  // There are no values, so "%" and "%s" are printed as they stand.
  ui_.Say("100% done %s");
  ui_.Say("%s has %d records", "zone", 3);
  ui_.Warn("disk 90% full");
  // An exception given as a value prints its message, and the "%" inside it stays.
  ui_.Warn("%s", std::runtime_error("request failed: 50%"));
  EXPECT_EQ(out_.str(),
            "100% done %s\n"
            "zone has 3 records\n"
            "\x1b[1;35mdisk 90% full\x1b[0m\n"
            "\x1b[1;35mrequest failed: 50%\x1b[0m\n");
}

TEST_F(UITest, OkAndFailed) {
  {
    testsupport::ScopedColors colors(true);
    ui_.Ok();
    // The inner block ends the coloured scope before colours are turned off.
    ui_.Failed("Error response: 100%");
  }
  testsupport::ScopedColors colors(false);
  ui_.Ok();
  ui_.Failed("%s: %d", "code", 7);
  EXPECT_EQ(out_.str(),
            "\x1b[1;32mOK\x1b[0m\n"
            "\x1b[1;31mFAILED\x1b[0m\nError response: 100%\n\n"
            "OK\n"
            "FAILED\ncode: 7\n\n");
}

TEST_F(UITest, ControlCharactersInMessagesAndTablesAreShownEscaped) {
  // Mixes several control bytes with a tab, a line feed and a non-ASCII letter. The expected text
  // shows that only the tab, the line feed and the letter pass through unchanged.
  const std::string hostile =
      "name\x1b]0;title\x07\r\b\x7f\xc2\x9b"
      "2J\ttab\nnext \xc3\xa9";
  const std::string shown = "name\\x1b]0;title\\a\\r\\b\\x7f\\u009b2J\ttab\nnext \xc3\xa9";
  for (bool colors : {false, true}) {
    SCOPED_TRACE(colors);
    testsupport::ScopedColors scoped(colors);
    std::ostringstream out;
    terminalUI ui(in_, out);
    ui.Say(hostile);
    ui.Say("%s", hostile);
    auto table = ui.Table({"H\x1b[2J"});
    // The line feed in the cell splits it into two table rows. Each row's first cell is styled
    // separately.
    table->Add(hostile);
    table->Print();
    ui.Failed(hostile);
    // The raw byte must survive, since SayVerbatim does no escaping.
    ui.SayVerbatim("{\"raw\": \"\xc2\x9b\"}");
    std::string want = shown + "\n" + shown + "\n";
    if (colors) {
      // Our own colour sequences stay; a sequence from the text does not.
      want +=
          "\x1b[1;39mH\\x1b[2J\x1b[0m   \n\x1b[1;36mname\\x1b]0;title\\a\\r\\b\\x7f\\u009b2J\ttab\x1b[0m   \n"
          "\x1b[1;36mnext \xc3\xa9\x1b[0m   \n\x1b[1;31mFAILED\x1b[0m\n" +
          shown + "\n\n";
    } else {
      want += "H\\x1b[2J   \nname\\x1b]0;title\\a\\r\\b\\x7f\\u009b2J\ttab   \nnext \xc3\xa9   \nFAILED\n" +
              shown + "\n\n";
    }
    want += "{\"raw\": \"\xc2\x9b\"}\n";
    EXPECT_EQ(out.str(), want);
  }
}

TEST_F(UITest, AFailedWriteIsRememberedOnTheStream) {
  std::ostringstream fine;
  terminalUI good(in_, fine);
  good.Say("x");
  // A stream that wrote without failure reports no error.
  EXPECT_EQ(WriteError(fine), 0);

  // A stream whose writes all fail, as standard output on a full disk.
  struct Full : std::streambuf {
    // The stream has no buffer, so every character goes to overflow and every write fails.
    int overflow(int) override { return traits_type::eof(); }
  } full;
  std::ostream broken(&full);
  terminalUI ui(in_, broken);
  ui.Say("lost");
  ui.Say("also lost");
  // Write clears the stream state after each attempt, so the stream stays good and later writes
  // are still tried.
  EXPECT_TRUE(broken.good()) << "later writes are still tried";
  EXPECT_NE(WriteError(broken), 0);
  std::ostringstream err;
  // Returns true because an error was recorded. The message is written to the stream passed as the
  // second argument.
  EXPECT_TRUE(ReportWriteError(broken, err));
  EXPECT_TRUE(err.str().starts_with("write error on standard output")) << err.str();
  EXPECT_FALSE(ReportWriteError(fine, err));
}

TEST_F(UITest, Questions) {
  testsupport::ScopedColors colors(false);
  // Answers consumed in order: the text for Ask, "y", an empty line (no), an empty line (the
  // default yes), 9 (out of range, asked again), then 2 (index 1).
  in_.str("my answer\ny\n\n\n9\n2\n");
  EXPECT_EQ(ui_.Ask("Name of %s", "zone"), "my answer");
  EXPECT_TRUE(ui_.Confirm("Sure?"));
  EXPECT_FALSE(ui_.Confirm("Sure?"));
  EXPECT_TRUE(ui_.ConfirmWithDefault(true, "Sure?"));
  EXPECT_EQ(ui_.SelectOne({"a", "b"}, "Pick"), 1);
  EXPECT_EQ(out_.str(),
            "Name of zone> my answer\n"
            "Sure?> y\n"
            "Sure?> \n"
            "Sure?> \n"
            "Pick\n1. a\n2. b\nEnter a number> 9\n"
            "Please enter a number between 1 to 2.\n"
            "Pick\n1. a\n2. b\nEnter a number> 2\n");
}

TEST_F(UITest, QuestionFailures) {
  testsupport::ScopedColors colors(false);
  // "maybe" is not a yes or no. The empty line cancels SelectOne, and after that the input is
  // exhausted, so both text questions throw.
  in_.str("maybe\n\n");
  EXPECT_THROW(ui_.Confirm("Sure?"), ErrInputNotBool);
  EXPECT_EQ(ui_.SelectOne({"a"}, "Pick"), -1);
  EXPECT_THROW(ui_.Ask("Name"), InputReadError);
  EXPECT_THROW(ui_.AskForPassword("Password"), InputReadError);
}

TEST_F(UITest, TableAndWriterUseTheOutput) {
  testsupport::ScopedColors colors(false);
  // The raw writer goes to the same stream, ahead of the table.
  ui_.Writer() << "raw\n";
  auto table = ui_.Table({"Name"});
  table->Add("x");
  table->Print();
  EXPECT_EQ(out_.str(), "raw\nName   \nx   \n");
}

// Lines said from concurrent tasks come out whole.
TEST_F(UITest, ConcurrentLinesStayWhole) {
  // Four threads each write 200 lines of 300 identical characters. A split line would mix
  // characters or change length, and the total must be 800.
  const std::vector<std::string> lines = {std::string(300, 'a'), std::string(300, 'b'), std::string(300, 'c'),
                                          std::string(300, 'd')};
  std::vector<std::thread> tasks;
  for (const auto& line : lines)
    tasks.emplace_back([&] {
      for (int i = 0; i < 200; ++i) ui_.Say(line);
    });
  for (auto& task : tasks) task.join();
  std::istringstream written(out_.str());
  int count = 0;
  for (std::string line; std::getline(written, line); ++count)
    ASSERT_TRUE(line.size() == 300 && line.find_first_not_of(line[0]) == std::string::npos) << line;
  EXPECT_EQ(count, 800);
}

}  // namespace
}  // namespace sdk::terminal
