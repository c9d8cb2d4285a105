/*
 * Checks the runtime catalogs from the outside: how locale texts map to catalogs, how template
 * fields are filled, that every catalog holds the same ids and fields, that "OK" stays
 * untranslated, and how asset names are looked up. Tfunc returns only a function, so each catalog
 * is identified by its translation of "FAILED".
 */
#include "sdk/i18n/i18n.hpp"

#include <gtest/gtest.h>

#include "sdk/resources/resources.hpp"
#include "support/compiled_catalog_testing.hpp"
#include "support/translate.hpp"

namespace sdk::i18n {
namespace {

TEST(RuntimeCatalogs, LocaleTextsToCatalogs) {
  // Each catalog is recognised by its translation of "FAILED".
  auto failed = [](const std::string& locale) { return Tfunc({locale})("FAILED", {}); };
  struct Case {
    const char* locale;
    const char* catalog;
  } cases[] = {
      {"fr_FR", "fr_FR"},   {"fr-FR", "fr_FR"},       {"fr-CA", "fr_FR"},        {"fr", "fr_FR"},
      {"en-GB", "en_US"},   {"pt-PT", "pt_BR"},       {"zh_TW", "zh_Hant"},      {"zh-HK", "zh_Hant"},
      {"zh_CN", "zh_Hans"}, {"zh-SG", "zh_Hans"},     {"zh-Hans-CN", "zh_Hans"}, {"nl-NL", "en_US"},
      {"", "en_US"},        {"de_DE.UTF-8", "de_DE"}, {"%%%", "en_US"},          {"en_US", "en_US"},
  };
  for (const auto& c : cases) {
    // The expected text comes from the catalog's own locale name, so no translation is written
    // into the test.
    std::string want = Tfunc({c.catalog})("FAILED", {});
    EXPECT_EQ(failed(c.locale), want) << c.locale;
  }
  // The en_US text is untranslated, and the de_DE text differs from it, so the comparisons above
  // really tell catalogs apart.
  EXPECT_EQ(failed("en_US"), "FAILED");
  EXPECT_NE(failed("de_DE"), "FAILED");
  // The empty text is skipped and "nl" has no catalog, so the search moves on to ja_JP.
  EXPECT_EQ(Tfunc({"", "nl", "ja_JP"})("FAILED", {}), Tfunc({"ja_JP"})("FAILED", {}));
}

TEST(RuntimeCatalogs, FieldsAndMissingIds) {
  auto t = Tfunc({"en_US"});
  EXPECT_EQ(t("Please enter a number between 1 to {{.Count}}.", {{"Count", 3}}),
            "Please enter a number between 1 to 3.");
  // A field with no value renders as "<no value>".
  EXPECT_EQ(t("Please enter a number between 1 to {{.Count}}.", {}),
            "Please enter a number between 1 to <no value>.");
  // An id found in no catalog comes back as given, with its placeholders left unfilled.
  EXPECT_EQ(t("Not in any {{.Catalog}}", {{"Catalog", "x"}}), "Not in any {{.Catalog}}");
}

TEST(RuntimeCatalogs, EveryCatalogHoldsTheSameIdsWithTheSameFields) {
  support::Catalog english;
  support::ParseCatalog(resources::Asset("i18n/resources/en_US.all.json"), english);
  EXPECT_EQ(english.size(), 35u);
  auto names = resources::AssetNames();
  EXPECT_EQ(names.size(), 10u);
  for (const auto& name : names) {
    support::Catalog c;
    support::ParseCatalog(resources::Asset(name), c);
    const auto* compiled = support::FindCompiled(resources::detail::CompiledCatalogs(), name);
    ASSERT_NE(compiled, nullptr) << name;
    support::ExpectCompiledHolds(*compiled, c);  // the table a start answers from is the file
    EXPECT_EQ(c.size(), english.size()) << name;
    for (const auto& [id, tr] : c) {
      EXPECT_TRUE(english.count(id)) << name << ": " << id;
      // Every translation must use exactly the field names of its id.
      EXPECT_EQ(support::FieldNames(tr), support::FieldNames(id)) << name << ": " << id;
    }
  }
}

TEST(RuntimeCatalogs, TheStatusWordOkStaysOkInEveryLocale) {
  // Printed after every command that succeeds and read by scripts: a status,
  // not the caption of a dialog's button, so no catalog translates it.
  auto names = resources::AssetNames();
  ASSERT_EQ(names.size(), 10u);
  for (const auto& name : names) {
    support::Catalog c;
    support::ParseCatalog(resources::Asset(name), c);
    ASSERT_TRUE(c.count("OK")) << name;
    EXPECT_EQ(c.at("OK"), "OK") << name;
  }
}

TEST(RuntimeCatalogs, AssetNamesAndErrors) {
  // A backslash-separated name finds the same asset as the slash form.
  EXPECT_EQ(resources::Asset("i18n\\resources\\en_US.all.json"),
            resources::Asset("i18n/resources/en_US.all.json"));
  try {
    resources::Asset("i18n\\resources\\en_GB.all.json");
    FAIL();
  } catch (const std::runtime_error& e) {
    // The error message keeps the name exactly as it was given.
    EXPECT_STREQ(e.what(), "Asset i18n\\resources\\en_GB.all.json not found");
  }
}

}  // namespace
}  // namespace sdk::i18n
