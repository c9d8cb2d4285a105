/*
 * Builds the range-apps command, which lists a domain's range applications. It parses the instance
 * and output options, reads the domain, fetches the list and shows the result.
 */
#include "plugin/commands/range_app/range_app.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::range_app {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata ranges::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "range-apps",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN},
      .Description = T("Retrieve a list of currently existing range applications for a given DNS domain.") +
                     t.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void ranges::Run(cli::Context& c) {
  // Options are parsed before the request so that GetCrn and Show see the chosen instance and
  // output.
  ParseOptionsInstanceAndOutput();
  auto zone = GetDomainID(c);
  Say(T("Getting range applications for domain '{{.Domain}}' ...", {{"Domain", EntityNameColor(zone)}}));
  auto answer = Client->RangeList(GetCrn(), zone);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::range_app
