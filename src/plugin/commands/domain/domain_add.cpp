/*
 * Implements domain-add. It takes the new domain's name as the only positional argument, asks the
 * client to create the domain under the instance's CRN, and shows the result. It then joins the
 * name servers returned by the service into one comma-separated list and prints it in a line
 * telling the user which NS record to set.
 */
#include "plugin/commands/domain/domain.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::domain {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view domainAdd::CommandName() const {
  return "domain-add";
}

command::CommandMetadata domainAdd::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN_NAME,
      .Description = T("Add a domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN_NAME, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void domainAdd::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  // The positional argument is the new name, not a domain id, so GetOnlyArg is used here rather
  // than GetDomainID.
  std::string name = GetOnlyArg(constant::ARGS_DOMAIN_NAME, c);
  Say(T("Adding domain '{{.Domain}}' for service instance '{{.InstanceName}}' ...",
        {{"Domain", EntityNameColor(name)}, {"InstanceName", EntityNameColor(Instance)}}));
  auto answer = Client->DomainCreate(GetCrn(), name);
  Ok();
  Show(answer.Result);
  std::string nameServers;
  // For example, servers a and b give "a, b". If the answer holds no name servers, the list stays
  // empty and the closing line names an empty value.
  for (const auto& ns : answer.Result.NameServers.value_or(std::vector<std::string>{}))
    nameServers += (nameServers.empty() ? "" : ", ") + ns;
  // The name the user gave: the one to look for at the registrar.
  Say(T("\nUpdate NS record for domain '{{.Domain}}' to '{{.NameServers}}' to make the domain active.",
        {{"Domain", EntityNameColor(name)}, {"NameServers", EntityNameColor(nameServers)}}));
}

}  // namespace quarn::domain
