/*
 * Checks the sentence builders of builders.hpp: how they quote and join values, where the lead
 * text and final period go, that colour marks only a key, and that every word, quote mark and
 * punctuation mark comes from the translate function in force. Each test fixes colours with
 * ScopedColors so the expected strings do not depend on the terminal.
 */
#include "plugin/constant/builders.hpp"

#include <gtest/gtest.h>

#include "plugin/i18n/i18n_testing.hpp"
#include "tests/support/scoped_colors.hpp"

namespace quarn::constant {
namespace {

TEST(Builders, ValidValuesSentences) {
  // Colours off, so none of the expected strings carry escape sequences.
  testsupport::ScopedColors colors(false);
  // Each got string is built when the array is initialized, inside the colours-off scope; an empty
  // lead yields no leading space, and an empty list still yields the label and the period.
  struct Case {
    std::string got;
    const char* want;
  } cases[] = {
      {ValidValuesString("", {"on", "off"}), R"(Valid values: "on", "off".)"},
      {ValidValuesString("X is the mode.", {"on", "off"}), R"(X is the mode. Valid values: "on", "off".)"},
      {ValidValuesString("", {}), "Valid values: ."},
      {ValidValuesStringForStringChoices("Mode.", {"a"}), R"(Mode. Valid values: "a".)"},
      {ChoicesString({1800, "a", 2.5, true}), R"("1800", "a", "2", "")"},
      {ChoicesString({}), ""},
      {ValidValuesForKey("mode", {"on", "off"}), R"(Valid values for "mode" are "on", "off".)"},
      {ValidValuesForKeyInString("", {}), R"(Valid values for "" are .)"},
      {RequiredFieldsString({"name", "type"}), R"(The required fields in JSON data are "name", "type".)"},
      {OptionalFieldsString({"ttl"}), R"(The optional fields are "ttl".)"},
      {ExtraFieldsString({"a"}, true), R"(Extra required fields are "a".)"},
      {ExtraFieldsString({"a"}, false), R"(Extra option fields are "a".)"},
      {BuildDesc("\n    ", "name", "The name."), "\n    \"name\": The name."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Builders, TheKeyIsInTheEntityColour) {
  testsupport::ScopedColors colors(true);
  // With colours on, only the quoted key is wrapped in escape sequences; the values, and all of
  // ValidValuesString's output, stay plain.
  EXPECT_EQ(ValidValuesForKey("mode", {"on"}), "Valid values for \x1b[1;36m\"mode\"\x1b[0m are \"on\".");
  EXPECT_EQ(ValidValuesString("", {"on"}), "Valid values: \"on\".");
}

TEST(Builders, UseTheLocalesWordsAndPunctuation) {
  // The quote template is translated like any word, so quotes, separators and the period all
  // follow the locale.
  support::Catalog words = {
      {"\"{{.Value}}\"", "«{{.Value}}»"},
      {", ", "、"},
      {"Valid values", "Gültige Werte"},
      {": ", " : "},
      {".", "。"},
      {"The optional fields are", "Optional:"},
  };
  auto t = i18n::CatalogT(words);
  // Passing t directly and installing it with ScopedT give the same text; the space after the lead
  // "L" is not translated.
  EXPECT_EQ(ValidValuesString(t, "L", {"a", "b"}), "L Gültige Werte : «a»、«b»。");
  i18n::ScopedT scoped(t);
  EXPECT_EQ(ValidValuesString("L", {"a", "b"}), "L Gültige Werte : «a»、«b»。");
  EXPECT_EQ(OptionalFieldsString({"x", "y"}), "Optional: «x»、«y»。");
  EXPECT_EQ(BuildDesc("", "k", "d"), "«k» : d");
}

}  // namespace
}  // namespace quarn::constant
