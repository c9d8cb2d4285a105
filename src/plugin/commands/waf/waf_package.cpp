/*
 * Implements waf-package, which shows one WAF package of a domain. It resolves the instance and
 * output options, takes the domain and package id, fetches the package through the client and
 * prints it.
 */
#include "plugin/commands/waf/waf.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::waf {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata WafPackageShow::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "waf-package",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_WAF_PACKAGE_ID},
      .Description = T("Display the package details."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_WAF_PACKAGE_ID,
                                        constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void WafPackageShow::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  // The pair comes from GetArgWithDomainID, not CountedArgs, so argument errors are worded by that
  // helper.
  auto [zone, package] = GetArgWithDomainID(constant::ARGS_WAF_PACKAGE_ID, c);
  Say(T("Displaying WAF package '{{.WAFPackageID}}' of domain '{{.DomainID}}' ...",
        {{"WAFPackageID", EntityNameColor(package)}, {"DomainID", EntityNameColor(zone)}}));
  auto answer = Client->WafPackageShow(GetCrn(), zone, package);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::waf
