/*
 * Implements waf-packages, which lists the WAF packages of one domain. It resolves the instance
 * and output options, takes only the domain argument, fetches the list through the client and
 * prints it, with no paging flags.
 */
#include "plugin/commands/waf/waf.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::waf {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata WafPackageList::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "waf-packages",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN},
      .Description = T("List all WAF packages."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void WafPackageList::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto zone = GetDomainID(c);
  Say(T("Listing WAF packaes of domain '{{.DomainID}}' ...", {{"DomainID", EntityNameColor(zone)}}));
  // Only the instance and the domain go to the client; no page or page size is sent.
  auto answer = Client->WafPackageList(GetCrn(), zone);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::waf
