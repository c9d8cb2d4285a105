/*
 * Implements the domain-settings command, which reads either one feature of a domain or every
 * feature of a named group. Run works out which of the two the flags ask for. When neither
 * --feature nor --group is given it falls back to the "all" group, and it checks the name against
 * DOMAIN_SETTINGS_GROUPS or the feature table before any request is made. The group path turns
 * each read into a task for api::ParallelizeSettings and passes what was read, with the failures,
 * to command::ShowSettingsGroup.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "plugin/api/settings_group.hpp"
#include "plugin/command/settings_group.hpp"
#include "plugin/commands/domainsettings/domainsettings.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::domainsettings {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view domainSettings::CommandName() const {
  return "domain-settings";
}

// The --group and --feature flags write into this object's group and feature members, and Run
// reads them after parsing.
command::CommandMetadata domainSettings::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("Get details of a feature for the domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, "[-g, --group GROUP | -f, --feature FEATURE]",
                                        constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags =
          {
              cli::StringFlag{.Name = "g, group",
                              .Usage = T("Display features in one group.") +
                                       constant::ValidValuesForKeyInString("group", DOMAIN_SETTINGS_GROUPS),
                              .Destination = &group},
              cli::StringFlag{.Name = "f, feature",
                              .Usage = GetSortedFeatureUsage(T("Feature of domain settings to check."),
                                                             Features().SUPPORTED_DOAMIN_FEATURES),
                              .Destination = &feature},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void domainSettings::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  std::string domainID = GetDomainID(c);
  if (!feature.empty() && !group.empty())
    throw errors::InvalidUsageError(T("Can't have '--feature' and '--group' at the same time."));
  // With no flag at all, group becomes "all", so the group branch below runs over the features of
  // every group.
  if (feature.empty() && group.empty()) group = "all";
  if (!group.empty()) {
    if (std::find(DOMAIN_SETTINGS_GROUPS.begin(), DOMAIN_SETTINGS_GROUPS.end(), group) ==
        DOMAIN_SETTINGS_GROUPS.end())
      throw errors::InvalidParameter(
          T("Unknown domain-settings group '{{.Group}}'.", {{"Group", EntityNameColor(group)}}));
    GroupDomainSettings(domainID, group);
    return;
  }
  // Only a key of the feature table is accepted, and the check comes before anything is printed or
  // requested.
  if (!Features().SUPPORTED_DOAMIN_FEATURES.contains(feature))
    throw errors::InvalidParameter(T("Unknown domain-settings feature."));
  Say(T("Getting '{{.Feature}}' for domain '{{.DomainID}}'...",
        {{"Feature", feature}, {"DomainID", EntityNameColor(domainID)}}));
  // A single feature is one request, shown as the service returns it.
  auto answer = Client->DomainSettings(GetCrn(), domainID, feature);
  Ok();
  Show(answer.Result);
}

void domainSettings::GroupDomainSettings(const std::string& domainID, const std::string& group) {
  Say(T("Getting '{{.Group}}' features for domain '{{.DomainID}}'...",
        {{"Group", EntityNameColor(group)}, {"DomainID", EntityNameColor(domainID)}}));
  // GroupFeatures only receives a name already checked above; for a name outside its map, its at()
  // lookup would throw.
  const std::vector<std::string> features = GroupFeatures(group);
  const std::string crn = GetCrn();

  // One request per feature, several at a time; each task fills only its own slot.
  std::vector<std::optional<models::DomainSetting>> read(features.size());
  // The lambdas hold references to read, crn, domainID and features, so the tasks must not run
  // after this function returns.
  std::vector<api::SettingTask> tasks;
  for (std::size_t i = 0; i < features.size(); ++i)
    tasks.push_back(
        {features[i], [&, i] { read[i] = Client->DomainSettings(crn, domainID, features[i]).Result; }});
  // A task whose request throws never reaches the assignment, so its slot stays nullopt.
  const auto failures = api::ParallelizeSettings(tasks);

  // What was read, in the group's order; a list even when nothing was.
  models::DomainSettings settings(std::vector<std::optional<models::DomainSetting>>{});
  // With five features where the second failed, settings holds the first, third, fourth and fifth,
  // in that order.
  for (auto& setting : read)
    if (setting) settings.push_back(std::move(*setting));
  // The summary line counts failures against every feature asked for, e.g. "1 of 5".
  command::ShowSettingsGroup(*this, settings, failures,
                             T("{{.Failed}} of {{.Total}} features could not be read.",
                               {{"Failed", failures.size()}, {"Total", features.size()}}));
}

}  // namespace quarn::domainsettings
