/*
 * Tests the JSON writer's number forms, its refusal of NaN, infinite and over-deep values in both
 * output forms, its string escapes and replacement of invalid UTF-8, and that compact and indented
 * output keep member order.
 */
#include "support/json_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace support::json {
namespace {

TEST(JsonWriter, NumbersReadAsAUserExpects) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {
      {300.0, "300"},
      {-2.0, "-2"},
      {0.1, "0.1"},
      {1.5e-6, "0.0000015"},
      {1e-7, "1e-7"},
      {1.25e-10, "1.25e-10"},
      {1e21, "1e+21"},
      {123456789012.0, "123456789012"},
      {1e20, "100000000000000000000"},
      {0.0, "0"},
      {-0.5, "-0.5"},
      {1.0 / 3, "0.3333333333333333"},
      // From 2^53 on, digits past the shortest form that reads back are zeros.
      {1152921504606846976.0, "1152921504606847000"},
      {9007199254740993.0, "9007199254740992"},
      {-1.2345678901234567e19, "-12345678901234567000"},
      {123.456, "123.456"},
      {0.000123, "0.000123"},
  };
  // The input number is streamed with a mismatch, so a failing case names itself;
  // 9007199254740993.0 already rounds to 2^53 as a double literal, which is why it prints as
  // 9007199254740992.
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.in), c.out) << c.in;
}

TEST(JsonWriter, RefusesNumbersWithoutAJsonForm) {
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    Value v = {{"x", bad}};
    EXPECT_THROW(Compact(v), UnsupportedValueError) << bad;
    EXPECT_THROW(Indent(v), UnsupportedValueError) << bad;
  }
  // The error text carries the refused number spelled as -Inf, not the platform's own spelling of
  // an infinity.
  try {
    Compact(Value::array({-HUGE_VAL}));
    FAIL() << "no error";
  } catch (const UnsupportedValueError& e) {
    EXPECT_STREQ(e.what(), "json: unsupported value: -Inf");
  }
}

TEST(JsonWriter, RefusesValuesNestedPastTheBound) {
  auto nested = [](int levels) {
    Value v = 1;
    for (int i = 0; i < levels; ++i) v = Value::array({std::move(v)});
    return v;
  };
  // nested(n) wraps the number 1 in n arrays, so nested(kMaxDepth) sits exactly at the bound and
  // one level more must fail in both forms.
  EXPECT_NO_THROW(Compact(nested(kMaxDepth)));
  EXPECT_THROW(Compact(nested(kMaxDepth + 1)), UnsupportedValueError);
  EXPECT_THROW(Indent(nested(kMaxDepth + 1)), UnsupportedValueError);
}

TEST(JsonWriter, EscapesHtmlControlAndLineSeparators) {
  EXPECT_EQ(Quote("<a href=\"x\">&</a>"), R"("\u003ca href=\"x\"\u003e\u0026\u003c/a\u003e")");
  EXPECT_EQ(Quote("tab\tnl\ncr\r\x01\\"), R"("tab\tnl\ncr\r\u0001\\")");
  EXPECT_EQ(Quote("\u2028\u2029"), R"("\u2028\u2029")");
  // Valid multi-byte UTF-8 is copied through unescaped.
  EXPECT_EQ(Quote("h\xC3\xA9 \xE4\xB8\xAD"), "\"h\xC3\xA9 \xE4\xB8\xAD\"");
}

TEST(JsonWriter, InvalidUtf8BecomesReplacementCharacter) {
  // A lone continuation byte, a truncated sequence, an overlong form and a surrogate.
  EXPECT_EQ(Quote("a\x80z"), R"("a\ufffdz")");
  // Each byte that starts no valid sequence gets its own replacement, so the truncated two-byte
  // tail yields two and the three surrogate bytes below yield three.
  EXPECT_EQ(Quote("a\xE4\xB8"), R"("a\ufffd\ufffd")");
  EXPECT_EQ(Quote("\xC0\xAF"), R"("\ufffd\ufffd")");
  EXPECT_EQ(Quote("\xED\xA0\x80"), R"("\ufffd\ufffd\ufffd")");
}

TEST(JsonWriter, KeepsMemberOrderInBothForms) {
  // Keys out of alphabetical order show that Value keeps insertion order instead of sorting.
  Value v = Value::parse(R"({"zeta":1,"alpha":[true,null,2.5],"mid":{},"list":[],"s":"x"})");
  EXPECT_EQ(Compact(v), R"({"zeta":1,"alpha":[true,null,2.5],"mid":{},"list":[],"s":"x"})");
  EXPECT_EQ(Indent(v),
            "{\n    \"zeta\": 1,\n    \"alpha\": [\n        true,\n        null,\n        2.5\n    ],\n"
            "    \"mid\": {},\n    \"list\": [],\n    \"s\": \"x\"\n}");
  // A width of 2 indents each nesting level by two blanks instead of the default four.
  EXPECT_EQ(Indent(Value::parse(R"({"a":{"b":1}})"), 2), "{\n  \"a\": {\n    \"b\": 1\n  }\n}");
}

}  // namespace
}  // namespace support::json
