/*
 * Implements domain-activation-check. It resolves the instance's CRN, reads the domain id, asks
 * the client whether the domain is active, and prints one of two fixed sentences. It overrides
 * every method it gets from Domain, so it shares that class's type but none of its behaviour.
 */
#include "plugin/commands/domain/domain.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::domain {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view DomainActivationCheck::CommandName() const {
  return "domain-activation-check";
}

// Only the instance option is offered, because the outcome is a fixed sentence rather than a
// result shown in a format.
command::CommandMetadata DomainActivationCheck::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("Perform activation check on the given domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_INSTANCE},
      .Flags = GetOptionInstance(),
  };
}

void DomainActivationCheck::Run(cli::Context& c) {
  SetCrn();
  std::string id = GetDomainID(c);
  Say(T("Performing activation check on domain '{{.DomainID}}' for service instance '{{.InstanceName}}' ...",
        {{"DomainID", EntityNameColor(id)}, {"InstanceName", EntityNameColor(Instance)}}));
  // The service answers with only a yes or no, so there is no result object to Show.
  bool active = Client->DomainActivationCheck(GetCrn(), id);
  Ok();
  Say(active ? T("Domain is active.") : T("Domain is not active."));
}

}  // namespace quarn::domain
