/*
 * Checks the reader's contract through its public entry points. Errors give a line and column plus
 * what was expected, and never echo the input. Each parse function refuses nesting past kMaxDepth.
 * Bad UTF-8 reads as U+FFFD. Parse refuses trailing text and NUL bytes while ParseFirst ignores
 * them. Read tells start_array each array's length. AtValue agrees with Valid about which prefixes
 * the reader skips.
 */
#include "support/json_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace support::json {
namespace {

// Puts `levels` openers before the number 1 and as many closers after it, e.g. Nested(2) is
// "[[1]]". With opener "{\"k\":" and closer "}" it builds nested objects instead.
std::string Nested(int levels, std::string_view open = "[", std::string_view close = "]") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += "1";
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

// Returns the SyntaxError message from Parse, or "no error" when the text parses; any other
// exception type propagates and fails the test.
std::string ErrorOf(std::string_view text) {
  try {
    Parse(text);
  } catch (const SyntaxError& e) {
    return e.what();
  }
  return "no error";
}

TEST(JsonReader, ErrorsSayWhereAndWhatWasExpectedWithoutQuotingTheText) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "invalid JSON at line 1, column 1: unexpected end of input; expected '[', '{', or a literal"},
      {"{\"a\": 1,\n \"secret\": tru}", "invalid JSON at line 2, column 15: invalid literal"},
      {"[1 2]", "invalid JSON at line 1, column 4: unexpected number literal; expected ']'"},
      {"{\"a\" 1}", "invalid JSON at line 1, column 6: unexpected number literal; expected ':'"},
      {"{\"a\": \"x\x01\"}",
       "invalid JSON at line 1, column 9: invalid string: control character U+0001 "
       "(SOH) must be escaped to \\u0001"},
      {"[1e400]", "invalid JSON: a number is out of range"},
      {Nested(kMaxDepth + 1), "invalid JSON at line 1, column 1001: nested deeper than 1000 levels"},
  };
  for (const auto& [text, want] : cases) {
    std::string got = ErrorOf(text);
    EXPECT_EQ(got, want) << text.substr(0, 40);
    // Only the second case's input contains "tru", so finding it in any message would mean the
    // input was quoted.
    EXPECT_EQ(got.find("json.exception"), std::string::npos);
    EXPECT_EQ(got.find("tru"), std::string::npos) << "quotes the text";
  }
}

TEST(JsonReader, NestingIsBoundedInEveryEntry) {
  // Arrays and objects under key "k" are both tried. Exactly kMaxDepth levels still read, and one
  // level more is refused by every entry point and by Valid.
  for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{\"k\":", "}"}}) {
    EXPECT_NO_THROW(Parse(Nested(kMaxDepth, open, close)));
    EXPECT_THROW(Parse(Nested(kMaxDepth + 1, open, close)), SyntaxError);
    EXPECT_THROW(ParseSorted(Nested(kMaxDepth + 1, open, close)), SyntaxError);
    EXPECT_THROW(ParseFirst(Nested(kMaxDepth + 1, open, close)), SyntaxError);
    EXPECT_FALSE(Valid(Nested(kMaxDepth + 1, open, close)));
  }
  // Brackets inside strings are text.
  EXPECT_NO_THROW(Parse("\"" + std::string(5000, '[') + "\""));
}

TEST(JsonReader, InvalidUtf8InStringsReadsAsReplacementCharacters) {
  // \xff and \xfe never start a sequence. \xe4\xb8 is a three-byte sequence cut short by the
  // quote, so its two bytes are judged one at a time. Each of the four bytes becomes one U+FFFD,
  // while the complete \xe4\xb8\xad is kept.
  Value v = Parse("{\"name\": \"a\xff\xfe z\xe4\xb8\", \"ok\": \"\xe4\xb8\xad\"}");
  EXPECT_EQ(v["name"], "a\uFFFD\uFFFD z\uFFFD\uFFFD");
  EXPECT_EQ(v["ok"], "\xe4\xb8\xad");
  // \xc0\xaf is an overlong form: both bytes are replaced, and what remains is a valid one-element
  // array.
  EXPECT_TRUE(Valid("[\"\xc0\xaf\"]"));
}

TEST(JsonReader, FirstValueIgnoresWhatFollows) {
  // The same trailing text that ParseFirst ignores makes Parse fail.
  EXPECT_EQ(ParseFirst("{\"a\":1} trailing [[["), Value({{"a", 1}}));
  EXPECT_EQ(ParseFirstSorted("[1]\n[2]"), nlohmann::json({1}));
  EXPECT_THROW(Parse("{\"a\":1} trailing"), SyntaxError);
}

TEST(JsonReader, NothingMayFollowTheValueNotEvenANulByte) {
  using namespace std::string_literals;
  // Every NUL case points at the first NUL, e.g. "123\0" fails at column 4. In "123 x" the
  // underlying reader itself fails at the 'x'.
  const std::pair<std::string, std::string> cases[] = {
      {"123\0"s, "invalid JSON at line 1, column 4: unexpected NUL byte; expected end of input"},
      {"{\"a\": 1}\0{\"b\": 2}"s,
       "invalid JSON at line 1, column 9: unexpected NUL byte; expected end of input"},
      {"[1]\n \0"s, "invalid JSON at line 2, column 2: unexpected NUL byte; expected end of input"},
      {"\"x\"\0\0"s, "invalid JSON at line 1, column 4: unexpected NUL byte; expected end of input"},
      {"123 x"s, "invalid JSON at line 1, column 5: invalid literal; expected end of input"},
  };
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(ErrorOf(text), want);
    EXPECT_THROW(ParseSorted(text), SyntaxError);
    EXPECT_FALSE(Valid(text));
  }
  // Inside a string a NUL is a control character that must be escaped.
  EXPECT_FALSE(Valid("[\"a\0b\"]"s));
  // Here the escape is six characters of text rather than a raw NUL byte, so the string is valid.
  EXPECT_TRUE(Valid("[\"a\\u0000b\"]"));
  // An answer's first value is still read whatever follows it.
  EXPECT_EQ(ParseFirst("123\0junk"s), Value(123));
}

// Records the length each start_array event is told.
struct ArrayLengths : nlohmann::json_sax<Value> {
  // Holds the lengths in the order start_array is called, which is the order the arrays open in
  // the text.
  std::vector<std::size_t> seen;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t n) override {
    seen.push_back(n);
    return true;
  }
  bool end_array() override { return true; }
  // Returning false tells the reader to stop at the first error.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

TEST(JsonReader, EventsTellEachArraysLength) {
  struct Case {
    std::string text;
    std::vector<std::size_t> lengths;
  };
  // The sixth case puts commas, brackets and escaped quotes inside strings, and none of them
  // count. The seventh lists the lengths in opening order: the outer array, the first object's
  // tags, the second's tags, then "n".
  const std::vector<Case> cases = {
      {"[]", {0}},
      {"[ \n ]", {0}},
      {"[1]", {1}},
      {"[ 1 , 2,3 ]", {3}},
      {R"([[], [1, 2], {"a": [3], "b": 4}, "x"])", {4, 0, 2, 1}},
      {R"(["a,]", "[\"", "\\"])", {3}},
      {R"({"result": [{"id": "r1", "tags": ["a", "b"]}, {"id": "r2", "tags": []}], "n": [5]})", {2, 2, 0, 1}},
  };
  for (const auto& c : cases) {
    ArrayLengths events;
    Read(c.text, false, events);
    EXPECT_EQ(events.seen, c.lengths) << c.text;
  }
  // Quotes, escapes and brackets at every offset of the eight-byte steps the
  // scan takes through strings.
  for (std::size_t pad = 0; pad < 17; ++pad) {
    std::string x(pad, 'x');
    // Builds ["x…\",[", "x…\\", ["x…]"]]: an outer array of three elements whose last element is a
    // one-element array. Growing the x padding from 0 to 16 slides each quote and backslash across
    // every offset of the eight-byte words.
    std::string text = "[\"" + x + "\\\",[\", \"" + x + "\\\\\", [\"" + x + "]\"]]";
    ArrayLengths events;
    Read(text, false, events);
    EXPECT_EQ(events.seen, (std::vector<std::size_t>{3, 1})) << text;
  }
  ArrayLengths first;
  // With firstOnly the scan stops after the first array, so only its length of 2 is reported.
  Read("[1,2] [3,4,5]", true, first);
  EXPECT_EQ(first.seen, std::vector<std::size_t>{2});
}

TEST(JsonReader, ByteOrderMarkIsDropped) {
  EXPECT_EQ(WithoutBOM("\xEF\xBB\xBF{}"), "{}");
  EXPECT_EQ(WithoutBOM("{}"), "{}");
  // A partial mark of two bytes is left in place; the mark is dropped only when all three bytes
  // are present.
  EXPECT_EQ(WithoutBOM("\xEF\xBB"), "\xEF\xBB");
}

// What AtValue passes over is exactly what the reader passes over: a prefix
// is skipped when, and only when, a value after it still reads.
TEST(JsonReader, AtValueSkipsWhatTheReaderSkips) {
  const std::string bom(kByteOrderMark);
  // Each prefix is only checked for agreement: Valid on the whole text must be true exactly when
  // AtValue lands on the value. Prefixes such as \f, \v, a NUL or a second mark should make both
  // fail.
  const std::string prefixes[] = {"",        bom,        " \t\r\n",  bom + " \n",
                                  "\f",      "\v",       "\xC2\xA0", " " + bom,
                                  bom + bom, "\xEF\xBB", "\x1E",     std::string(1, '\0')};
  for (const auto& prefix : prefixes) {
    const std::string text = prefix + "{\"a\":1}";
    SCOPED_TRACE(testing::PrintToString(prefix));
    EXPECT_EQ(Valid(text), AtValue(text) == "{\"a\":1}");
  }
  // Nothing but a mark and blanks leaves an empty view. Blanks after a value are kept, as "x "
  // shows.
  EXPECT_EQ(AtValue(bom + " \t"), "");
  EXPECT_EQ(AtValue("  x "), "x ");
}

}  // namespace
}  // namespace support::json
