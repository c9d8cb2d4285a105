#include "plugin/models/caching.hpp"

#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"

namespace quarn::models {
namespace {

void VerifySwitch(const std::string& value, std::string_view option) {
  if (!value.empty() && !utils::ContainsInInterfaceSlices(constant::SWITCH_OPTIONS_CHOICES, value))
    throw errors::InvalidUsageError(constant::ValidValuesForKey(option, constant::SWITCH_OPTIONS_CHOICES));
}

}  // namespace

void CachingSettings::Verify() {
  if (CachingLevel.empty() && BrowserExpirationInput.empty() && DevelopmentMode.empty() &&
      ServeStaleContent.empty() && QueryStringSort.empty())
    throw errors::InvalidUsageError(i18n::T("At least one caching setting shloud be given."));
  if (!CachingLevel.empty() && !CACHING_LEVEL_MAP.contains(CachingLevel))
    throw errors::InvalidUsageError(
        constant::ValidValuesForKeyInString("caching-level", CACHING_LEVEL_CHOICES));
  if (!BrowserExpirationInput.empty()) {
    auto seconds = BROWSER_EXPIRATION_MAP.find(BrowserExpirationInput);
    BrowserExpiration = seconds == BROWSER_EXPIRATION_MAP.end() ? 0 : seconds->second;
    if (seconds == BROWSER_EXPIRATION_MAP.end())
      throw errors::InvalidUsageError(
          constant::ValidValuesForKeyInString("browser-expiration", BROWSER_EXPIRATION_CHOICES));
  }
  VerifySwitch(DevelopmentMode, "development-mode");
  VerifySwitch(ServeStaleContent, "serve-stale-content");
  VerifySwitch(QueryStringSort, "query-string-sort");
}

void CachingSettings::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  if (BrowserExpiration)
    table->Add(c.BROWSER_EXPIRATION, display::Lookup(c.BROWSER_EXP_MAP, *BrowserExpiration, ""));
  if (!CachingLevel.empty()) table->Add(c.CACHE_LEVEL, display::Lookup(c.CACHE_LEVEL_MAP, CachingLevel, ""));
  if (!DevelopmentMode.empty())
    table->Add(c.DEVELOPMENT_MODE, display::Lookup(c.DISPLAY_SWITCH_MAP, DevelopmentMode, ""));
  if (!ServeStaleContent.empty())
    table->Add(c.SERVE_STALE_CONTENT, display::Lookup(c.DISPLAY_SWITCH_MAP, ServeStaleContent, ""));
  if (!QueryStringSort.empty())
    table->Add(c.QUERY_STRING_SORT, display::Lookup(c.DISPLAY_SWITCH_MAP, QueryStringSort, ""));
  table->Print();
}

}  // namespace quarn::models
