/*
 * Lists a domain's page rules. Run parses the instance and output options, takes the domain from
 * the one positional argument, fetches the rules in a single call under the instance's CRN, and
 * prints the Result.
 */
#include "plugin/commands/pagerule/pagerule.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::pagerule {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata PageRuleList::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "page-rules",
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("List page rules of the DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void PageRuleList::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto zone = GetDomainID(c);
  Say(T("Listing page rules for domain '{{.Domain}}' ...", {{"Domain", EntityNameColor(zone)}}));
  auto answer = Client->PageRuleList(GetCrn(), zone);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::pagerule
