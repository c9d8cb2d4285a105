/*
 * Implements firewall-delete, which removes one rule by ID and asks for no confirmation. Its flags
 * include no output option, and it shows no result: after checkType prints the progress line,
 * FirewallDelete is called, and Ok follows only if that call returns.
 */
#include "plugin/commands/firewall/firewall.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::firewall {

using i18n::N;
using i18n::T;

std::string_view delete_::CommandName() const {
  return constant::COMMAND_FIREWALL_DELETE;
}

command::CommandMetadata delete_::GetMetadata() {
  std::vector<cli::Flag> flags = {
      FlagType(T("Type of firewall rule to delete."), supportedFirewallTypes()),
      FlagDomain(true, &domainID),
      FlagInstance(),
  };
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_FIREWALL_RULE},
      .Description = T("Delete a firewall rule by id."),
      .Usage = std::vector<std::string>{constant::ARGS_FIREWALL_RULE, constant::USAGE_TYPE,
                                        constant::USAGE_DOMAIN_OPTIONAL, constant::USAGE_INSTANCE},
      .Flags = std::move(flags),
  };
}

void delete_::Run(cli::Context& c) {
  // Options are parsed before the rule ID is read, so an option error is reported ahead of an
  // argument error, the reverse of firewall::Run.
  ParseOptionsInstanceAndOutput();
  auto id = getFirewallRuleID(c);
  checkType(
      {
          .accessDomain = N("Deleting Firewall access rule '{{.Firewall}}' for domain '{{.Domain}}' ..."),
          .accessInstance =
              N("Deleting Firewall access rule '{{.Firewall}}' for service instance '{{.Instance}}' ..."),
          .userAgent =
              N("Deleting Firewall user agent blocking rule '{{.Firewall}}' for domain '{{.Domain}}' ..."),
          .lockdown = N("Deleting Firewall lockdowns rule '{{.Firewall}}' for domain '{{.Domain}}' ..."),
      },
      id);
  // The response is neither kept nor shown; the Ok line is the only sign of success.
  Client->FirewallDelete(Type, GetCrn(), domainID, id);
  Ok();
}

}  // namespace quarn::firewall
