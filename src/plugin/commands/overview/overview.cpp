/*
 * Shows a domain's summary. Run parses the instance and output options, reads the domain from the
 * positional argument, fetches the overview through the client's V2 call under the instance's CRN,
 * and prints its Result. Register adds this single command to command::Commands.
 */
#include "plugin/commands/overview/overview.hpp"

#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::overview {

using i18n::T;

std::string_view overview::CommandName() const {
  return "overview";
}

command::CommandMetadata overview::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .Description = T("Show the overview information for a domain."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void overview::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  std::string zone = GetDomainID(c);
  Say(T("Retrieving overview information for domain '{{.Domain}}' ...",
        {{"Domain", sdk::terminal::EntityNameColor(zone)}}));
  // Only the Result of the returned OverviewResponseV2 is shown.
  models::OverviewResponseV2 answer = Client->OverviewV2(GetCrn(), zone);
  Ok();
  Show(answer.Result);
}

void Register() {
  command::Commands.push_back(std::make_unique<overview>());
}

}  // namespace quarn::overview
