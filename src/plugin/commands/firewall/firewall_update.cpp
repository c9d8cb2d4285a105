/*
 * Implements firewall-update, which changes one rule by ID using the JSON from the string or file
 * option. Run reads the ID, parses the instance and output options and runs the kind step. Only
 * then does it parse the JSON input, so a bad kind or a missing domain is reported before the JSON
 * is read. FirewallUpdate fills the response, and its Result is shown.
 */
#include "plugin/commands/firewall/firewall.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::firewall {

using i18n::N;
using i18n::T;

std::string_view update::CommandName() const {
  return constant::COMMAND_FIREWALL_UPDATE;
}

// The "-t" flag lists UpdateTypes, so the first call here builds the three update variants.
command::CommandMetadata update::GetMetadata() {
  std::vector<cli::Flag> flags = {
      FlagType(T("Type of firewall rule to update."), UpdateTypes()),
      FlagDomain(true, &domainID),
      GenerateOptionJsonStr(jsonStrUsage(constant::COMMAND_FIREWALL_UPDATE)),
      GenerateOptionJsonFile(),
      FlagInstance(),
      FlagOutput(),
  };
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_FIREWALL_RULE},
      .Description = T("Update a firewall rule."),
      .Usage = std::vector<std::string>{constant::ARGS_FIREWALL_RULE, constant::USAGE_TYPE,
                                        constant::USAGE_JSON, constant::USAGE_DOMAIN_OPTIONAL,
                                        constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = std::move(flags),
  };
}

void update::Run(cli::Context& c) {
  auto id = getFirewallRuleID(c);
  ParseOptionsInstanceAndOutput();
  checkType(
      {
          .accessDomain = N("Updating Firewall access rule '{{.Firewall}}' for domain '{{.Domain}}' ..."),
          .accessInstance =
              N("Updating Firewall access rule '{{.Firewall}}' for service instance '{{.Instance}}' ..."),
          .userAgent =
              N("Updating Firewall user agent blocking rule '{{.Firewall}}' for domain '{{.Domain}}' ..."),
          .lockdown = N("Updating Firewall lockdowns rule '{{.Firewall}}' for domain '{{.Domain}}' ..."),
      },
      id);
  // This call stays after checkType so that kind and domain errors come first, and before
  // FirewallUpdate, which sends the JSON it leaves in JsonStr.
  ParseCommonInputsOptions(true);
  models::FirewallResponse answer;
  // For an access rule with no "-d", domainID is empty here, the case that checkType announced as
  // an instance-level rule.
  Client->FirewallUpdate(Type, GetCrn(), domainID, id, JsonStr, answer);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::firewall
