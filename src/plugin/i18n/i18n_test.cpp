/*
 * Checks locale choice, catalog loading and system locale detection. Table-driven cases feed
 * ChooseLocale a FakeDetector with fixed answers, and feed Init a repository over a host file
 * written into a temporary directory. Setup and JibberJabberDetector are driven through
 * environment variables set by ScopedEnv. Catalog tests translate ids with template values per
 * locale, compare every compiled table against its parsed asset, and pin the asset lookup errors.
 * IsEnglish tells en_US apart by its own wording of one id.
 */
#include "plugin/i18n/i18n.hpp"

#include <gtest/gtest.h>

#include "plugin/i18n/detection/detection.hpp"
#include "plugin/i18n/i18n_testing.hpp"
#include "plugin/i18n/resources/resources.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"
#include "sdk/skyvar/configuration/core_config/repository.hpp"
#include "support/compiled_catalog_testing.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

namespace quarn::i18n {
namespace {

// Returns the fixed locale and language it was built with, so each case controls what the system
// reports.
class FakeDetector : public detection::Detector {
 public:
  FakeDetector(std::string locale, std::string language)
      : locale_(std::move(locale)), language_(std::move(language)) {}
  std::string DetectLanguage() override { return language_; }
  std::string DetectLocale() override { return locale_; }

 private:
  std::string locale_, language_;
};

// Traces: "de_CH" has no exact or normalized match, so its prefix "de" gives de_DE. "tlh_XX" has a
// three-letter prefix and ends at en_US. "zh-MO" misses the Chinese region table and falls to
// language "zh", whose first entry is zh_Hans. "es-MX" with language "ES" is lowered to "es".
TEST(PluginLocale, ChoiceFromHostAndSystem) {
  struct Case {
    const char* host;
    const char* systemLocale;
    const char* systemLanguage;
    const char* want;
  } cases[] = {
      // The host's locale wins whatever the system says.
      {"fr_FR", "de-DE", "de", "fr_FR"},
      {"zh_Hans", "en-US", "en", "zh_Hans"},
      // No host locale: the system locale, then its language, then English.
      {"", "en-US", "en", "en_US"},
      {"", "ja-JP", "ja", "ja_JP"},
      {"", "zh-TW", "zh", "zh_Hant"},
      {"", "zh-HK", "zh", "zh_Hant"},
      {"", "zh-SG", "zh", "zh_Hans"},
      {"", "zh-CN", "zh", "zh_Hans"},
      {"", "zh-Hans-CN", "zh", "zh_Hans"},
      {"", "zh-MO", "zh", "zh_Hans"},
      {"", "de-AT", "de", "de_DE"},
      {"", "pt-PT", "pt", "pt_BR"},
      {"", "es-MX", "ES", "es_ES"},
      {"", "nl-NL", "nl", "en_US"},
      {"", "fil-PH", "fil", "en_US"},
      {"", "", "", "en_US"},
      // A host locale without a catalog of its own finds the nearest one.
      {"en_GB", "de-DE", "de", "en_US"},
      {"fr-FR", "de-DE", "de", "fr_FR"},
      {"fr_fr", "", "", "fr_FR"},
      {"zh_TW", "", "", "zh_Hant"},
      {"de_CH", "ja-JP", "ja", "de_DE"},
      {"pt", "", "", "pt_BR"},
      {"tlh_XX", "de-DE", "de", "en_US"},
  };
  for (const auto& c : cases) {
    FakeDetector detector(c.systemLocale, c.systemLanguage);
    EXPECT_EQ(ChooseLocale(c.host, detector), c.want)
        << "host=" << c.host << " system=" << c.systemLocale << "/" << c.systemLanguage;
  }
}

TEST(PluginLocale, MatchingHelpers) {
  EXPECT_EQ(normailizeLocale("zh-Hans-CN"), "zh_hans-cn");
  // Only the first dash is replaced, so "zh_hans-cn" matches no entry.
  EXPECT_EQ(supportedLocale("zh-Hans-CN"), "");
  EXPECT_EQ(supportedLocale("KO-kr"), "ko_KR");
  EXPECT_EQ(defaultLocaleForLang("zh"), "zh_Hans");
  EXPECT_EQ(defaultLocaleForLang("zho"), "");
  EXPECT_EQ(defaultLocaleForLang(""), "");
}

// en_US is the one catalog with its own wording of this id, which tells it
// apart from the others while their translations are still English.
const std::string kDelete = "Deleting certificate '{{.CertID}}' for DNS domain '{{.DomainID}}' ...";
bool IsEnglish(const support::TranslateFunc& t) {
  // en_US words this id with " in DNS" where the id itself says " for DNS". The values are empty,
  // so the fields stay as written.
  return t(kDelete, {}).find(" in DNS") != std::string::npos;
}

// "en_GB" resolves to en_US even with a Japanese system. A missing file or an unparsable one
// leaves the choice to the system locale, because the repository's error handler does nothing.
TEST(PluginLocale, InitReadsTheHostLocaleAndIgnoresADamagedFile) {
  struct Case {
    const char* hostFile;  // nullptr: no file
    const char* systemLocale;
    bool english;
  } cases[] = {
      {R"({"Locale": "fr_FR"})", "en-US", false},
      {R"({"Locale": ""})", "en-US", true},
      {R"({"Locale": ""})", "ja-JP", false},
      {R"({"Locale": "en_GB"})", "ja-JP", true},
      {nullptr, "ko-KR", false},
      {"{not json", "en-US", true},
  };
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    std::string host = dir / "config.json";
    if (c.hostFile != nullptr) sdk::file_helpers::WriteFileAtomic(host, c.hostFile, 0600);
    auto config =
        sdk::core_config::NewCoreConfigFromPath(dir / "cf.json", host, [](const std::exception&) {});
    // The language is the locale's first two letters, or "" when the locale is empty.
    FakeDetector detector(c.systemLocale, std::string(c.systemLocale).substr(0, 2));
    EXPECT_EQ(IsEnglish(Init(*config, detector)), c.english) << (c.hostFile ? c.hostFile : "no file");
    // Only read: a damaged file is left as it is.
    if (c.hostFile != nullptr) {
      EXPECT_EQ(sdk::file_helpers::ReadFile(host), c.hostFile);
    }
  }
}

TEST(PluginLocale, SetupUsesTheHostConfigurationDirectory) {
  testsupport::TempDir home;
  testsupport::ScopedEnv env;
  // Setup builds its own repository, so the host configuration directory is steered through the
  // environment. The test relies on ConfigFilePath resolving under this home. LC_ALL makes the
  // first Setup English while no file exists.
  env.Set("ORVANECLOUD_HOME", home.path());
  env.Set("LC_ALL", "en_US.UTF-8");
  ScopedT restore(CurrentT());
  i18n::Setup();
  EXPECT_TRUE(IsEnglish(CurrentT()));
  // Writing the host file afterwards shows that the second Setup reads the host locale and that it
  // beats LC_ALL.
  sdk::file_helpers::WriteFileAtomic(sdk::config_helpers::ConfigFilePath(), R"({"Locale": "it_IT"})", 0600);
  i18n::Setup();
  EXPECT_FALSE(IsEnglish(CurrentT()));
}

TEST(PluginCatalogs, TranslateFillsFieldsPerLocale) {
  auto en = initWithLocale("en_US");
  auto de = initWithLocale("de_DE");
  const std::string del = "Deleting certificate '{{.CertID}}' for DNS domain '{{.DomainID}}' ...";
  support::TemplateValues ids{{"CertID", "c1"}, {"DomainID", "d1"}};
  EXPECT_EQ(en(del, ids), "Deleting certificate 'c1' in DNS domain 'd1' ...");
  // German moves the fields within the sentence.
  EXPECT_EQ(de(del, ids), "Zertifikat 'c1' in DNS-Domäne 'd1' wird gelöscht ...");
  EXPECT_EQ(de("'{{.Input}}' is required.", {{"Input", "--name"}}), "'--name' ist erforderlich.");
  // The self-mapped ids stay English in every catalog.
  for (const auto& t : {en, de}) {
    EXPECT_EQ(t("Listing WAF rules of package '{{.PackageID}}' ...", {{"PackageID", "p9"}}),
              "Listing WAF rules of package 'p9' ...");
  }
  // An id missing from the catalog comes back as given, with its field left unfilled.
  EXPECT_EQ(en("Not a catalog id {{.X}}", {{"X", "1"}}), "Not a catalog id {{.X}}");
}

TEST(PluginCatalogs, CurrentFunctionIsEnglishUntilSet) {
  // T is expected to answer in English here. Once ScopedT holds the German function, the same T
  // call answers in German.
  EXPECT_EQ(T("Invalid parameter. {{.Msg}}", {{"Msg", "m"}}), "Invalid parameter. m");
  ScopedT german(initWithLocale("de_DE"));
  EXPECT_EQ(T("Deleting certificate '{{.CertID}}' for DNS domain '{{.DomainID}}' ...",
              {{"CertID", "c"}, {"DomainID", "d"}}),
            "Zertifikat 'c' in DNS-Domäne 'd' wird gelöscht ...");
}

// A start answers from the tables compiled into the program; they must hold
// exactly what reading the built-in file gives, in every language.
TEST(PluginCatalogs, CompiledCatalogsHoldWhatTheFilesHold) {
  for (auto locale : SUPPORTED_LOCALES) {
    std::string name = resourcePath() + "/" + std::string(locale) + ".all.json";
    support::Catalog file;
    support::ParseCatalog(resources::Asset(name), file);
    // More than 100 entries guards against an empty or truncated asset that still parses.
    EXPECT_GT(file.size(), 100u) << locale;
    const auto* compiled = support::FindCompiled(resources::detail::CompiledCatalogs(), name);
    ASSERT_NE(compiled, nullptr) << locale;
    support::ExpectCompiledHolds(*compiled, file);
    support::Catalog loaded;
    // loadFromAsset takes the compiled path when a table exists, so this compares that path with
    // parsing the file.
    loadFromAsset(locale, loaded);
    EXPECT_EQ(loaded, file) << locale;
  }
}

TEST(PluginCatalogs, AssetNamesAndErrors) {
  // A backslash-separated name finds the same asset.
  EXPECT_EQ(resources::Asset("plugin\\i18n\\resources\\en_US.all.json"),
            resources::Asset(resourcePath() + "/en_US.all.json"));
  try {
    resources::Asset("plugin/i18n/resources/en_GB.all.json");
    FAIL() << "en_GB has no catalog";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Asset plugin/i18n/resources/en_GB.all.json not found");
  }
  // en_GB has no compiled table, so initWithLocale reaches the asset lookup, whose error
  // propagates.
  EXPECT_THROW(initWithLocale("en_GB"), std::runtime_error);
}

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// LC_ALL wins as the first non-empty variable even when it is "C.UTF-8". That value cuts to "C"
// and gives empty answers despite LANG. "pt_BR@euro" cuts at "@" to pt-BR.
TEST(SystemLocale, ReadFromTheEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* locale;
    const char* language;
  } cases[] = {
      {"", "", "de_DE.UTF-8", "de-DE", "de"},
      {"", "", "pt_BR@euro", "pt-BR", "pt"},
      {"", "ja_JP.eucJP", "en_US.UTF-8", "ja-JP", "ja"},
      {"fr_CA.UTF-8", "ja_JP", "en_US", "fr-CA", "fr"},
      {"C.UTF-8", "", "de_DE", "", ""},
      {"", "", "POSIX", "", ""},
      // With none of them, Windows reads the user's locale from the system.
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    // On Windows the all-empty case would read the user's real locale from the system, so it is
    // skipped there.
    if (kWindows && !*c.lcAll && !*c.lcMessages && !*c.lang) continue;
    testsupport::ScopedEnv env;
    // Empty values count as unset, since both detectors skip empty variables.
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    detection::JibberJabberDetector detector;
    EXPECT_EQ(detector.DetectLocale(), c.locale) << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
    EXPECT_EQ(detector.DetectLanguage(), c.language) << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
  }
}

}  // namespace
}  // namespace quarn::i18n
