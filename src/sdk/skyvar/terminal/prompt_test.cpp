/*
 * Drives Prompt through terminalUI over string streams and compares the whole transcript, the
 * destination's final value and any error text. Ask builds a UI over the given input, resolves one
 * question, and catches any exception into Outcome.error. Each test can therefore check the output
 * and the failure together. The expected transcripts show echoed answers, as for input that is not
 * a terminal. PromptTest loads translations and turns colors off; PromptColorTest turns colors on
 * to check the styling.
 */
#include "sdk/skyvar/terminal/prompt.hpp"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/ui.hpp"
#include "tests/support/scoped_colors.hpp"

namespace sdk::terminal {
namespace {

// One question over piped input; the transcript and the error's text, if any.
struct Outcome {
  std::string output;
  // Empty when Resolve returned normally.
  std::string error;
};

// With no choices the question is a plain one. The output is read after the catch, so it holds
// everything written before a failure.
template <typename T>
Outcome Ask(const std::string& input, T& destination, const std::string& message = "Q",
            std::optional<PromptOptions> options = std::nullopt, std::vector<std::string> choices = {}) {
  std::istringstream in(input);
  std::ostringstream out;
  terminalUI ui(in, out);
  Outcome outcome;
  try {
    ui.ChoicesPrompt(message, std::move(choices), std::move(options)).Resolve(destination);
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
  outcome.output = out.str();
  return outcome;
}

class PromptTest : public ::testing::Test {
 protected:
  // Translations are set up before each test because the retry messages and "Enter a number" come
  // through i18n::T.
  void SetUp() override { i18n::Init(); }

 private:
  // Colors stay off for the fixture's lifetime, so transcripts hold no escape sequences.
  testsupport::ScopedColors colors_{false};
};

TEST_F(PromptTest, YesNo) {
  struct Case {
    const char* name;
    bool start;
    PromptOptions options;
    const char* input;
    bool want;
    const char* output;
    const char* error;
  };
  // The starting value picks [Y/n] or [y/N]. "y\r\n" checks that trimming drops the carriage
  // return. The end-of-input rows show EOF surfacing as an error, even after a retry.
  const std::vector<Case> cases = {
      {"empty keeps no", false, {}, "\n", false, "Sure? [y/N]> \n", ""},
      {"Y", false, {}, "Y\n", true, "Sure? [y/N]> Y\n", ""},
      {"YES", false, {}, "YES\n", true, "Sure? [y/N]> YES\n", ""},
      {"starts yes", true, {}, "n\n", false, "Sure? [Y/n]> n\n", ""},
      {"required",
       false,
       {.Required = true},
       "\nyes\n",
       true,
       "Sure? [y/n]> \nPlease enter value.\nSure? [y/n]> yes\n",
       ""},
      {"hidden default", false, {.HideDefault = true}, "no\n", false, "Sure?> no\n", ""},
      {"asks again",
       false,
       {},
       "maybe\ny\n",
       true,
       "Sure? [y/N]> maybe\nPlease enter 'y', 'n', 'yes' or 'no'.\nSure? [y/N]> y\n",
       ""},
      {"no loop",
       false,
       {.NoLoop = true},
       "maybe\n",
       false,
       "Sure? [y/N]> maybe\n",
       "input must be 'y', 'n', 'yes' or 'no'"},
      {"carriage return", false, {}, "y\r\n", true, "Sure? [y/N]> y\n", ""},
      {"no final line feed", false, {}, "y", true, "Sure? [y/N]> y\n", ""},
      {"end of input", false, {}, "", false, "Sure? [y/N]> \n", "Could not read from input: EOF"},
      {"end of input on retry",
       false,
       {},
       "x\n",
       false,
       "Sure? [y/N]> x\nPlease enter 'y', 'n', 'yes' or 'no'.\nSure? [y/N]> \n",
       "Could not read from input: EOF"},
  };
  for (const auto& c : cases) {
    bool value = c.start;
    auto got = Ask(c.input, value, "Sure?", c.options);
    EXPECT_EQ(value, c.want) << c.name;
    EXPECT_EQ(got.output, c.output) << c.name;
    EXPECT_EQ(got.error, c.error) << c.name;
  }
}

TEST_F(PromptTest, Numbers) {
  std::int32_t count = 5;
  // "12abc" leaves trailing text and is refused. The default 5 is the current value formatted with
  // %v.
  auto got = Ask("12abc\n7\n", count, "Count");
  EXPECT_EQ(got.output, "Count (5)> 12abc\nPlease enter a valid number.\nCount (5)> 7\n");
  EXPECT_EQ(count, 7);

  double ratio = 0.5;
  got = Ask("x\n-2.25\n", ratio, "Ratio");
  EXPECT_EQ(got.output, "Ratio (0.5)> x\nPlease enter a valid floating number.\nRatio (0.5)> -2.25\n");
  EXPECT_EQ(ratio, -2.25);

  std::int64_t big = 0;
  EXPECT_EQ(Ask("-9223372036854775808\n", big).error, "");
  // INT64_MIN is accepted because ParseSigned checks the whole int64 range without overflowing.
  EXPECT_EQ(big, INT64_MIN);
}

// A number the destination cannot hold is refused, never cut down.
TEST_F(PromptTest, NumbersOutOfRangeAreRefused) {
  // NoLoop turns each refusal into error text, and each destination is then checked to be
  // unchanged.
  const PromptOptions once{.NoLoop = true};
  std::int8_t small = 1;
  EXPECT_EQ(Ask("300\n", small, "Q", once).error, "input is not a number");
  EXPECT_EQ(small, 1);
  std::uint16_t port = 1;
  EXPECT_EQ(Ask("-1\n", port, "Q", once).error, "input is not a number");
  EXPECT_EQ(Ask("65536\n", port, "Q", once).error, "input is not a number");
  // 65535 fits uint16, but the unsigned parser takes no '+', unlike the signed one.
  EXPECT_EQ(Ask("+65535\n", port, "Q", once).error, "input is not a number");
  EXPECT_EQ(port, 1);
  std::int64_t wide = 0;
  EXPECT_EQ(Ask("9223372036854775808\n", wide, "Q", once).error, "input is not a number");
  float f = 1;
  EXPECT_EQ(Ask("1e39\n", f, "Q", once).error, "input is not a floating point number");
  EXPECT_EQ(f, 1);
}

TEST_F(PromptTest, Text) {
  std::string name = "abc";
  auto got = Ask("\n", name, "Name");
  EXPECT_EQ(got.output, "Name (abc)> \n");
  EXPECT_EQ(name, "abc");

  // Answers keep their bytes: UTF-8 stays UTF-8; only the ends are trimmed.
  got = Ask("  héllo wörld 日本\t\n", name, "Name", PromptOptions{.HideDefault = true});
  EXPECT_EQ(got.output, "Name> héllo wörld 日本\n");
  EXPECT_EQ(name, "héllo wörld 日本");

  std::string empty;
  // An empty string still shows "()" as its default; with Required the hint disappears.
  EXPECT_EQ(Ask("\n", empty, "Name").output, "Name ()> \n");
  EXPECT_EQ(Ask("x\n", empty, "Name", PromptOptions{.Required = true}).output, "Name> x\n");
}

TEST_F(PromptTest, ValidateFunc) {
  // Any exception type works as a refusal; its what() becomes the retry message.
  auto noSpaces = [](const std::string& answer) {
    if (answer.find(' ') != std::string::npos) throw std::invalid_argument("no blanks, please");
  };
  std::string value;
  auto got = Ask("a b\nab\n", value, "Id", PromptOptions{.HideDefault = true, .ValidateFunc = noSpaces});
  EXPECT_EQ(got.output, "Id> a b\nno blanks, please\nId> ab\n");
  EXPECT_EQ(value, "ab");

  // With NoLoop the check's own exception reaches the caller.
  std::istringstream in("a b\n");
  std::ostringstream out;
  terminalUI ui(in, out);
  // Resolve is called directly rather than through Ask, so the exception's type is checked and not
  // only its text.
  EXPECT_THROW(ui.Prompt("Id", PromptOptions{.NoLoop = true, .ValidateFunc = noSpaces}).Resolve(value),
               std::invalid_argument);
  EXPECT_EQ(value, "ab");
}

TEST_F(PromptTest, HiddenInputIsNotEchoed) {
  std::string secret;
  // The input is not a terminal, so the answer is read as a plain line. HideInput still suppresses
  // the echo and writes only the line feed.
  auto got = Ask("s3cret\n", secret, "Password", PromptOptions{.HideInput = true, .HideDefault = true});
  EXPECT_EQ(got.output, "Password> \n");
  EXPECT_EQ(secret, "s3cret");
}

TEST_F(PromptTest, Choices) {
  const std::vector<std::string> abc = {"a", "b", "c"};
  std::string choice = "b";
  // 0 and 4 fall outside 1..3 and x is not a number, yet all three get the same retry message. The
  // default (2) comes from the current value "b".
  auto got = Ask("0\n4\nx\n3\n", choice, "Pick", std::nullopt, abc);
  const std::string question = "Pick\n1. a\n2. b\n3. c\nEnter a number (2)> ";
  const std::string retry = "Please enter a number between 1 to 3.\n";
  EXPECT_EQ(got.output, question + "0\n" + retry + question + "4\n" + retry + question + "x\n" + retry +
                            question + "3\n");
  EXPECT_EQ(choice, "c");

  std::string none = "z";
  // "z" matches no choice, so the default shows as "()" and the empty answer keeps "z".
  EXPECT_EQ(Ask("\n", none, "Pick", std::nullopt, abc).output,
            "Pick\n1. a\n2. b\n3. c\nEnter a number ()> \n");
  EXPECT_EQ(none, "z");
  got = Ask("\n1\n", none, "Pick", PromptOptions{.Required = true}, abc);
  EXPECT_EQ(got.output, "Pick\n1. a\n2. b\n3. c\nEnter a number> \n" + retry +
                            "Pick\n1. a\n2. b\n3. c\nEnter a number> 1\n");
  EXPECT_EQ(none, "a");

  EXPECT_EQ(Ask("4\n", none, "Pick", PromptOptions{.NoLoop = true}, abc).error, "input is out of range");
  EXPECT_EQ(Ask("x\n", none, "Pick", PromptOptions{.NoLoop = true}, abc).error, "input is not a number");
  EXPECT_EQ(Ask("\n", none, "Pick", PromptOptions{.Required = true, .NoLoop = true}, abc).error,
            "input is empty");
}

TEST_F(PromptTest, ChoicesTakeOnlyText) {
  int number = 0;
  auto got = Ask("1\n", number, "Pick", std::nullopt, {"a"});
  EXPECT_EQ(got.error, "Pick (unsupported destination type: *int32)");
  // The refusal comes before the question is written, so nothing is output.
  EXPECT_EQ(got.output, "");
}

TEST_F(PromptTest, Holder) {
  // The default shows the held int, and the answer replaces it as an int.
  std::any held = 5;
  auto got = Ask("7\n", held, "Count");
  EXPECT_EQ(got.output, "Count (5)> 7\n");
  EXPECT_EQ(std::any_cast<int>(held), 7);

  std::any flag = false;
  Ask("yes\n", flag);
  EXPECT_TRUE(std::any_cast<bool>(flag));

  // A failed conversion leaves the holder as it was.
  std::any small = std::int8_t{1};
  Ask("300\n", small, "Q", PromptOptions{.NoLoop = true});
  EXPECT_EQ(std::any_cast<std::int8_t>(small), 1);

  std::any other = std::vector<int>{};
  got = Ask("1\n", other, "Q");
  // Only the prefix is compared, since the rest of the demangled name depends on the standard
  // library's template arguments.
  EXPECT_EQ(got.error.rfind(
                "Q (invalid destination: pointer to an interface of an unknown type std::vector<int", 0),
            0u)
      << got.error;
  EXPECT_EQ(got.output, "");
  std::any nothing;
  EXPECT_EQ(Ask("1\n", nothing, "Q").error,
            "Q (invalid destination: pointer to an interface holding no value)");
}

// Retry messages and the prompt sign are styled; the answers are not.
TEST(PromptColorTest, StyledRetry) {
  // Colors are on for this test only. Escape sequences wrap the prompt sign and the retry message,
  // while the question text and the answers stay plain.
  testsupport::ScopedColors colors(true);
  bool yes = false;
  auto got = Ask("maybe\ny\n", yes, "Sure?");
  EXPECT_EQ(got.output,
            "Sure? [y/N]\x1b[1;36m>\x1b[0m maybe\n"
            "\x1b[1;31mPlease enter 'y', 'n', 'yes' or 'no'.\x1b[0m\n"
            "Sure? [y/N]\x1b[1;36m>\x1b[0m y\n");
}

}  // namespace
}  // namespace sdk::terminal
