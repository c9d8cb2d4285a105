#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugin/i18n/detection/detection.hpp"
#include "support/translate.hpp"

namespace sdk::core_config {
class ReadWriter;
using Repository = ReadWriter;
}  // namespace sdk::core_config

// The plug-in's message catalogs and its translate function.
//
// Every user-visible text of the plug-in is a catalog id passed to T: the
// English text itself, with {{.Field}} template fields filled from the values.
// The catalogs are the JSON fragments in resources/<locale>/ (one fragment
// per area or command package), merged per locale at build time. Each id the
// code passes to T must be in the en_US catalog, and each id with template
// fields in all ten catalogs (the English text where a locale has no
// translation yet); catalog_consistency_test checks this by reading the
// sources. An id that is kept in a table and translated later is marked where
// it is written with N("..."), so that check finds it too. The fragment
// special_entries.json holds entries whose wording the catalogs fix for
// commands: the en_US wordings that differ from their ids, and ids every
// locale maps to themselves.
namespace quarn::i18n {

/// The locales of the built-in catalogs, in this order.
inline constexpr std::array<std::string_view, 10> SUPPORTED_LOCALES = {
    "de_DE", "en_US", "es_ES", "fr_FR", "it_IT", "ja_JP", "ko_KR", "pt_BR", "zh_Hans", "zh_Hant"};

/// Marks a catalog id that is stored now and passed to T later; returns it unchanged.
constexpr const char* N(const char* id) {
  return id;
}

/// Translates `id` with the plug-in's translate function. Until start-up sets
/// one (SetT), the en_US catalog answers.
std::string T(std::string_view id, const support::TemplateValues& values = {});

/// The plug-in's current translate function (en_US until SetT).
const support::TranslateFunc& CurrentT();

/// Makes `t` the plug-in's translate function. Start-up calls it once, before
/// anything reads T from another thread.
void SetT(support::TranslateFunc t);

/// Start-up step: sets T to Init of a repository over the host's
/// configuration files that ignores their failures (a file that cannot be read
/// leaves the locale to the system) and of the system's locale detector.
/// Throws sdk::Abort when the built-in catalog cannot be loaded.
void Setup();

/// The translate function of ChooseLocale(the configuration's Locale, detector).
support::TranslateFunc Init(const sdk::core_config::Repository& config, detection::Detector& detector);

/// The locale whose catalog the plug-in uses: the host locale when it names a
/// built-in catalog exactly; otherwise the first of supportedLocale and
/// defaultLocaleForLang that answers, tried on the host locale when there is
/// one and on the detector's answers when there is none; else "en_US". A host
/// locale without a catalog of its own (en_GB, fr-FR) thus still finds the
/// nearest one instead of failing.
std::string ChooseLocale(std::string_view hostLocale, detection::Detector& detector);

/// The translate function of a built-in locale (its catalog loaded once);
/// throws std::runtime_error when the catalog cannot be loaded.
support::TranslateFunc initWithLocale(std::string_view locale);

/// Adds the built-in catalog of `locale` to `catalog`; throws
/// std::runtime_error when it is missing or cannot be read.
void loadFromAsset(std::string_view locale, support::Catalog& catalog);

/// The directory of the built-in catalogs, "plugin/i18n/resources".
std::string resourcePath();

/// The entry of SUPPORTED_LOCALES matching a system locale text ignoring case
/// after normailizeLocale; zh_cn/zh_sg give zh_Hans, zh_hk/zh_tw zh_Hant;
/// empty when none matches.
std::string supportedLocale(std::string_view text);

/// The first "-" as "_", then lower case: zh-Hans-CN -> zh_hans-cn.
std::string normailizeLocale(std::string_view text);

/// The first supported locale of a two-letter language ("pt" -> pt_BR);
/// empty for any other text.
std::string defaultLocaleForLang(std::string_view language);

}  // namespace quarn::i18n
