/*
 * Provides the output shared by the caching-settings commands and implements cache-settings.
 * ShowCachingSettings turns a CachingSettingsResult into an optional two-line failure summary,
 * calls Ok only when nothing failed, and hands everything to ShowSettingsGroup.
 * CachingSettingsShow::Run fetches the settings and passes them straight to it.
 */
#include <string>
#include <vector>

#include "plugin/command/settings_group.hpp"
#include "plugin/commands/cache/cache.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::cache {

using i18n::T;
using sdk::terminal::EntityNameColor;

// Read and write failures are merged into one list for display, but each kind gets its own summary
// line. For example, one unreadable setting and one unchanged setting give two lines joined by a
// newline, and no Ok.
void ShowCachingSettings(command::BaseCommand& command,
                         const api::QuarnClient::CachingSettingsResult& result) {
  models::SettingFailures failures = result.ReadFailures;
  failures.insert(failures.end(), result.WriteFailures.begin(), result.WriteFailures.end());
  std::string summary;
  if (!result.ReadFailures.empty())
    summary = T("These caching settings could not be read: {{.Settings}}.",
                {{"Settings", command::FailedSettings(result.ReadFailures)}});
  if (!result.WriteFailures.empty()) {
    // The newline goes only between the two lines, never before the first one.
    if (!summary.empty()) summary += '\n';
    summary += T("These caching settings could not be changed: {{.Settings}}.",
                 {{"Settings", command::FailedSettings(result.WriteFailures)}});
  }
  // Ok is shown before the settings and only on a clean result. With any failure the group display
  // receives the failures and the summary instead.
  if (failures.empty()) command.Ok();
  command::ShowSettingsGroup(command, result.Settings, failures, summary);
}

command::CommandMetadata CachingSettingsShow::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "cache-settings",
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("Get caching settings for a given DNS domain."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void CachingSettingsShow::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  const std::string domainID = GetDomainID(c);
  Say(T("Retrieving cache settings for DNS domain '{{.DomainID}}' ...",
        {{"DomainID", EntityNameColor(domainID)}}));
  ShowCachingSettings(*this, Client->CachingSettingsGet(GetCrn(), domainID));
}

}  // namespace quarn::cache
