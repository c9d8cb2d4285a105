#include "support/json_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace support::json {
namespace {

std::string Nested(int levels, std::string_view open = "[", std::string_view close = "]") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += "1";
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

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
    EXPECT_EQ(got.find("json.exception"), std::string::npos);
    EXPECT_EQ(got.find("tru"), std::string::npos) << "quotes the text";
  }
}

TEST(JsonReader, NestingIsBoundedInEveryEntry) {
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
  Value v = Parse("{\"name\": \"a\xff\xfe z\xe4\xb8\", \"ok\": \"\xe4\xb8\xad\"}");
  EXPECT_EQ(v["name"], "a\uFFFD\uFFFD z\uFFFD\uFFFD");
  EXPECT_EQ(v["ok"], "\xe4\xb8\xad");
  EXPECT_TRUE(Valid("[\"\xc0\xaf\"]"));
}

TEST(JsonReader, FirstValueIgnoresWhatFollows) {
  EXPECT_EQ(ParseFirst("{\"a\":1} trailing [[["), Value({{"a", 1}}));
  EXPECT_EQ(ParseFirstSorted("[1]\n[2]"), nlohmann::json({1}));
  EXPECT_THROW(Parse("{\"a\":1} trailing"), SyntaxError);
}

TEST(JsonReader, ByteOrderMarkIsDropped) {
  EXPECT_EQ(WithoutBOM("\xEF\xBB\xBF{}"), "{}");
  EXPECT_EQ(WithoutBOM("{}"), "{}");
  EXPECT_EQ(WithoutBOM("\xEF\xBB"), "\xEF\xBB");
}

}  // namespace
}  // namespace support::json
