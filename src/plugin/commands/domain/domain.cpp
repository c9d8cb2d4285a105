/*
 * Implements the domain command, which shows one domain. It parses the instance and output
 * options, reads the domain id from the positional argument, prints a progress line, fetches the
 * domain under the instance's CRN, and shows it after Ok.
 */
#include "plugin/commands/domain/domain.hpp"

#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::domain {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view Domain::CommandName() const {
  return "domain";
}

command::CommandMetadata Domain::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("Display the given domain details."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void Domain::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  // GetDomainID runs after the options are parsed, so an option cannot be taken as the domain
  // argument.
  std::string id = GetDomainID(c);
  Say(T("Getting domain '{{.DomainID}}' for service instance '{{.InstanceName}}' ...",
        {{"DomainID", EntityNameColor(id)}, {"InstanceName", EntityNameColor(Instance)}}));
  auto answer = Client->DomainShow(GetCrn(), id);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::domain
