/*
 * Implements cache-settings-update. Each setting flag writes its text straight into a field of the
 * member `cache`. Run verifies `cache` after parsing and before anything is sent. It then sends
 * the update and reports the settings and any failures through ShowCachingSettings. Two helpers
 * build the multi-line usage texts for --caching-level and --browser-expiration.
 */
#include <string>
#include <vector>

#include "plugin/commands/cache/cache.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::cache {

using i18n::T;
using sdk::terminal::EntityNameColor;

namespace {

// Lines of an option's usage text continue after a newline and a tab.
const std::string kNextLine = "\n\t";

// Builds the usage text: the heading line, the valid-values text, then one line per choice written
// as "value: explanation".
std::string CachingLevelUsage() {
  const std::string line =
      T("Specify under what URL conditions you want to deliver cached assets to the user.");
  const std::vector<std::string> explanations = {
      T("Only delivers resources from cache when there is no query string."),
      T("Delivers the same resource to everyone independent of the query string."),
      T("Delivers a different resource each time the query string changes."),
  };
  std::string usage =
      line + kNextLine + constant::ValidValuesForKeyInString(line, models::CACHING_LEVEL_CHOICES);
  // The i-th choice is paired with explanations[i], so CACHING_LEVEL_CHOICES must list exactly
  // three values, in the same order as the three explanations.
  for (std::size_t i = 0; i < models::CACHING_LEVEL_CHOICES.size(); ++i)
    usage += kNextLine + constant::ValueString(models::CACHING_LEVEL_CHOICES[i]) +
             constant::Translated().SYMBOL_COLON + explanations[i];
  return usage;
}

// Builds the same heading and valid-values layout as above, followed by one line that spells out
// the unit letters. "M" means minutes and "m" means months.
std::string BrowserExpirationUsage() {
  const std::string line = T("Specify how long you want the user's browser to store cached assets.");
  return line + kNextLine + constant::ValidValuesForKeyInString(line, models::BROWSER_EXPIRATION_CHOICES) +
         kNextLine +
         T("'30M' means '30 minutes', '1h' means '1 hour', '1d' means '1 day', '1m' means '1 month', '1y' "
           "means "
           "'1 year'.");
}

}  // namespace

// The five settings are all string flags bound to fields of `cache`. Only the --instance and
// --output flags are not.
command::CommandMetadata CachingSettingsUpdate::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "cache-settings-update",
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("Update cache settings for a given DNS domain."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, "[--caching-level LEVEL]",
                                   "[--browser-expiration EXPIRATION]", "[--development-mode (on | off)]",
                                   "[--serve-stale-content (on | off)]", "[--query-string-sort (on | off)]",
                                   constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags =
          {
              cli::StringFlag{
                  .Name = "caching-level", .Usage = CachingLevelUsage(), .Destination = &cache.CachingLevel},
              cli::StringFlag{.Name = "browser-expiration",
                              .Usage = BrowserExpirationUsage(),
                              .Destination = &cache.BrowserExpirationInput},
              cli::StringFlag{
                  .Name = "development-mode",
                  .Usage = T("Bypass all edge caches and send traffic toward your origin servers."),
                  .Destination = &cache.DevelopmentMode},
              cli::StringFlag{.Name = "serve-stale-content",
                              .Usage = T("Continue serving cached content to users when origin servers are "
                                         "offline, even if the content has expired."),
                              .Destination = &cache.ServeStaleContent},
              cli::StringFlag{
                  .Name = "query-string-sort",
                  .Usage = T("In the cache, Quarn treats files with the same query strings as the "
                             "same file, regardless of the order of the query strings."),
                  .Destination = &cache.QueryStringSort},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void CachingSettingsUpdate::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  const std::string domainID = GetDomainID(c);
  // Verification runs after the flags have filled `cache` and before the "Updating" message or any
  // service call.
  cache.Verify();
  Say(T("Updating cache settings for DNS domain '{{.DomainID}}' ...",
        {{"DomainID", EntityNameColor(domainID)}}));
  // The update's result goes through the same display as cache-settings, so write failures are
  // reported alongside the settings as they stand.
  ShowCachingSettings(*this, Client->CachingSettingsUpdate(GetCrn(), domainID, cache));
}

}  // namespace quarn::cache
