/*
 * Picks the plug-in's locale and builds its translate function. ChooseLocale weighs the host
 * configuration's locale against the system detector's answers and settles on one of
 * SUPPORTED_LOCALES or en_US. initWithLocale then serves that locale from a table compiled into
 * the program when one exists, or else from a catalog parsed once from its asset and cached for
 * the process. Setup runs this at start-up and stores the result with SetT. T answers through
 * CurrentT, which falls back to an en_US function built on first use while nothing is stored.
 */
#include "plugin/i18n/i18n.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "plugin/i18n/resources/resources.hpp"
#include "sdk/abort.hpp"
#include "sdk/skyvar/configuration/core_config/repository.hpp"
#include "support/ascii.hpp"

namespace quarn::i18n {
namespace {

using support::Lower;

// Both sides are lowered, so "KO_kr" and "ko_KR" match.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return Lower(a) == Lower(b);
}

// Exact, case-sensitive match: "fr_FR" passes, but "fr_fr" and "fr-FR" do not and go through
// supportedLocale instead.
bool IsSupported(std::string_view locale) {
  return std::find(SUPPORTED_LOCALES.begin(), SUPPORTED_LOCALES.end(), locale) != SUPPORTED_LOCALES.end();
}

// en_US gives "plugin/i18n/resources/en_US.all.json", the key under which both the compiled tables
// and the assets are looked up.
std::string AssetName(std::string_view locale) {
  return resourcePath() + "/" + std::string(locale) + ".all.json";
}

// Catalogs read from their files so far, by locale (a locale without a
// compiled table); each is loaded once and never changes.
std::shared_ptr<const support::Catalog> LoadedCatalog(std::string_view locale) {
  // The mutex covers both lookup and loading, so two threads asking for one locale parse it only
  // once. A load that throws inserts nothing, so the next call tries again. std::less<> lets find
  // take the string_view without building a string.
  static std::mutex mu;
  static std::map<std::string, std::shared_ptr<const support::Catalog>, std::less<>> loaded;
  std::lock_guard lock(mu);
  auto it = loaded.find(locale);
  if (it != loaded.end()) return it->second;
  auto catalog = std::make_shared<support::Catalog>();
  loadFromAsset(locale, *catalog);
  loaded.emplace(std::string(locale), catalog);
  return catalog;
}

support::TranslateFunc& Slot() {
  static support::TranslateFunc t;
  return t;
}

}  // namespace

std::string resourcePath() {
  return "plugin/i18n/resources";
}

std::string normailizeLocale(std::string_view text) {
  std::string out(text);
  // Only the first dash changes, so "zh-Hans-CN" keeps its second one.
  if (auto dash = out.find('-'); dash != std::string::npos) out[dash] = '_';
  return Lower(out);
}

std::string supportedLocale(std::string_view text) {
  std::string normalized = normailizeLocale(text);
  for (auto locale : SUPPORTED_LOCALES)
    if (EqualIgnoringCase(locale, normalized)) return std::string(locale);
  // Region-only Chinese tags map to the script catalogs; other regions such as zh_mo fall through
  // to the language default.
  if (normalized == "zh_cn" || normalized == "zh_sg") return "zh_Hans";
  if (normalized == "zh_hk" || normalized == "zh_tw") return "zh_Hant";
  return "";
}

std::string defaultLocaleForLang(std::string_view language) {
  // Three-letter codes such as "fil" and the empty string name no catalog here.
  if (language.size() != 2) return "";
  std::string lang = Lower(language);
  for (auto locale : SUPPORTED_LOCALES)
    if (locale.substr(0, 2) == lang) return std::string(locale);
  return "";
}

std::string ChooseLocale(std::string_view hostLocale, detection::Detector& detector) {
  std::string locale;
  if (!hostLocale.empty()) {
    if (IsSupported(hostLocale)) return std::string(hostLocale);
    locale = supportedLocale(hostLocale);
    // The language is the text before the first "_" or "-": "de_CH" gives "de", hence de_DE. "pt"
    // has neither and is used whole.
    if (locale.empty()) locale = defaultLocaleForLang(hostLocale.substr(0, hostLocale.find_first_of("_-")));
  } else {
    locale = supportedLocale(detector.DetectLocale());
    if (locale.empty()) locale = defaultLocaleForLang(detector.DetectLanguage());
  }
  return locale.empty() ? "en_US" : locale;
}

void loadFromAsset(std::string_view locale, support::Catalog& catalog) {
  std::string name = AssetName(locale);
  // A true answer from the compiled tables ends the load without reading the asset.
  if (support::AddCompiled(resources::detail::CompiledCatalogs(), name, catalog)) return;
  std::string bytes = resources::Asset(name);
  try {
    support::ParseCatalog(bytes, catalog);
  } catch (const std::exception& e) {
    // The asset name prefixes the parse error, so the message says which catalog failed.
    throw std::runtime_error(name + ": " + e.what());
  }
}

support::TranslateFunc initWithLocale(std::string_view locale) {
  // A start answers from the compiled table in place: nothing to copy.
  if (const auto* compiled = support::FindCompiled(resources::detail::CompiledCatalogs(), AssetName(locale)))
    return support::MakeTranslateFunc(*compiled);
  return support::MakeTranslateFunc(LoadedCatalog(locale));
}

support::TranslateFunc Init(const sdk::core_config::Repository& config, detection::Detector& detector) {
  return initWithLocale(ChooseLocale(config.Locale(), detector));
}

void Setup() {
  // This read only looks for the locale; the plug-in context reports
  // configuration failures later through its own repository.
  auto config = sdk::core_config::NewCoreConfig([](const std::exception&) {});
  detection::JibberJabberDetector detector;
  try {
    // Any std::exception from choosing or loading the catalog becomes sdk::Abort.
    SetT(Init(*config, detector));
  } catch (const std::exception& e) {
    throw sdk::Abort(std::string("Could not load the plug-in's translations: ") + e.what());
  }
}

const support::TranslateFunc& CurrentT() {
  const auto& t = Slot();
  // Once SetT stores a non-empty function it answers. Before that, the en_US function is built on
  // the first call and kept for the process.
  if (t) return t;
  static const support::TranslateFunc english = initWithLocale("en_US");
  return english;
}

void SetT(support::TranslateFunc t) {
  Slot() = std::move(t);
}

std::string T(std::string_view id, const support::TemplateValues& values) {
  return CurrentT()(id, values);
}

}  // namespace quarn::i18n
