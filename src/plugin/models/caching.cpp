/*
 * Defines the caching option words and their word-to-value maps, and the two CachingSettings
 * methods that use them. Verify checks the options as typed, throws on the first bad one, and
 * turns the browser-expiration word into seconds. Show lists the settings read back by their
 * display texts. The CHOICES vectors keep the help order for messages, while the maps serve
 * lookup; a word added to one must be added to the other, or it is either rejected or missing from
 * the listed valid values.
 */
#include "plugin/models/caching.hpp"

#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "support/early_init.hpp"

namespace quarn::models {

QUARN_EARLY_INIT const std::vector<std::string> CACHING_LEVEL_CHOICES = {
    "no-query-string", "query-string-independent", "query-string-dependent"};
QUARN_EARLY_INIT const std::map<std::string, std::string> CACHING_LEVEL_MAP = {
    {"no-query-string", "basic"},
    {"query-string-independent", "simplified"},
    {"query-string-dependent", "aggressive"},
};
QUARN_EARLY_INIT const std::vector<std::string> BROWSER_EXPIRATION_CHOICES = {"respect-existing-header",
                                                                              "30M",
                                                                              "1h",
                                                                              "2h",
                                                                              "4h",
                                                                              "8h",
                                                                              "16h",
                                                                              "1d",
                                                                              "3d",
                                                                              "8d",
                                                                              "16d",
                                                                              "1m",
                                                                              "6m",
                                                                              "1y"};
// Seconds per word, for example "1d" is 86400 (24 × 3600), "1m" is 2678400 (31 days) and "6m" is
// 16070400 (186 days). "respect-existing-header" maps to 0, which is still stored as a real TTL.
QUARN_EARLY_INIT const std::map<std::string, std::int64_t> BROWSER_EXPIRATION_MAP = {
    {"respect-existing-header", 0},
    {"30M", 1800},
    {"1h", 3600},
    {"2h", 7200},
    {"4h", 14400},
    {"8h", 28800},
    {"16h", 57600},
    {"1d", 86400},
    {"3d", 259200},
    {"8d", 691200},
    {"16d", 1382400},
    {"1m", 2678400},
    {"6m", 16070400},
    {"1y", 31536000},
};

namespace {

// An empty value means the option was not given and passes. Otherwise it must equal one of the
// switch words exactly, so "On" or "OFF" fails.
void VerifySwitch(const std::string& value, std::string_view option) {
  if (!value.empty() && !utils::ContainsInInterfaceSlices(constant::SWITCH_OPTIONS_CHOICES, value))
    throw errors::InvalidUsageError(constant::ValidValuesForKey(option, constant::SWITCH_OPTIONS_CHOICES));
}

}  // namespace

void CachingSettings::Verify() {
  if (CachingLevel.empty() && BrowserExpirationInput.empty() && DevelopmentMode.empty() &&
      ServeStaleContent.empty() && QueryStringSort.empty())
    throw errors::InvalidUsageError(i18n::T("At least one caching setting shloud be given."));
  // The check is against the map's keys, so the service levels themselves, such as "basic", are
  // rejected as input.
  if (!CachingLevel.empty() && !CACHING_LEVEL_MAP.contains(CachingLevel))
    throw errors::InvalidUsageError(
        constant::ValidValuesForKeyInString("caching-level", CACHING_LEVEL_CHOICES));
  if (!BrowserExpirationInput.empty()) {
    auto seconds = BROWSER_EXPIRATION_MAP.find(BrowserExpirationInput);
    // BrowserExpiration is assigned before the throw, so a failed Verify leaves it at 0 rather
    // than absent.
    BrowserExpiration = seconds == BROWSER_EXPIRATION_MAP.end() ? 0 : seconds->second;
    if (seconds == BROWSER_EXPIRATION_MAP.end())
      throw errors::InvalidUsageError(
          constant::ValidValuesForKeyInString("browser-expiration", BROWSER_EXPIRATION_CHOICES));
  }
  // The switches are checked last, in this order, so a bad level or expiration is reported before
  // any of them.
  VerifySwitch(DevelopmentMode, "development-mode");
  VerifySwitch(ServeStaleContent, "serve-stale-content");
  VerifySwitch(QueryStringSort, "query-string-sort");
}

void CachingSettings::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  // This tests the optional's presence, not its value, so a TTL of 0 still gets a row.
  if (BrowserExpiration)
    table->Add(c.BROWSER_EXPIRATION, display::Lookup(c.BROWSER_EXP_MAP, *BrowserExpiration));
  if (!CachingLevel.empty()) table->Add(c.CACHE_LEVEL, display::Lookup(c.CACHE_LEVEL_MAP, CachingLevel));
  if (!DevelopmentMode.empty())
    table->Add(c.DEVELOPMENT_MODE, display::Lookup(c.DISPLAY_SWITCH_MAP, DevelopmentMode));
  if (!ServeStaleContent.empty())
    table->Add(c.SERVE_STALE_CONTENT, display::Lookup(c.DISPLAY_SWITCH_MAP, ServeStaleContent));
  if (!QueryStringSort.empty())
    table->Add(c.QUERY_STRING_SORT, display::Lookup(c.DISPLAY_SWITCH_MAP, QueryStringSort));
  table->Print();
}

}  // namespace quarn::models
