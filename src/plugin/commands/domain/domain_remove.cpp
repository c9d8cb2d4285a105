/*
 * Implements domain-remove. It resolves the instance's CRN, reads the domain id, asks the client
 * to remove the domain, and after Ok prints each message the service returned, one line per
 * message.
 */
#include "plugin/commands/domain/domain.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::domain {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view domainRemove::CommandName() const {
  return "domain-remove";
}

command::CommandMetadata domainRemove::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("Remove a domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_INSTANCE},
      .Flags = GetOptionInstance(),
  };
}

void domainRemove::Run(cli::Context& c) {
  SetCrn();
  std::string id = GetDomainID(c);
  Say(T("Removing domain '{{.DomainID}}' for service instance '{{.InstanceName}}' ...",
        {{"DomainID", EntityNameColor(id)}, {"InstanceName", EntityNameColor(Instance)}}));
  // The messages come from the service, and the command does not inspect them.
  auto messages = Client->DomainRemove(GetCrn(), id);
  Ok();
  // Messages are written straight to UI, without colour, in the order they were received. An empty
  // list prints nothing after Ok.
  for (const auto& message : messages) UI->Say(std::string_view(message));
}

}  // namespace quarn::domain
