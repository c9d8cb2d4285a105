/*
 * Implements waf-group, which shows one WAF group. It resolves the instance and output options,
 * requires a domain, package id and group id, fetches the group through the client and prints it.
 */
#include "plugin/commands/waf/waf.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::waf {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata WafGroupShow::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "waf-group",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_WAF_PACKAGE_ID,
                                            t.ARGS_USAGE_WAF_GROUP_ID},
      .Description = T("Display the group details."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_WAF_PACKAGE_ID,
                                        constant::ARGS_WAF_GROUP_ID, constant::USAGE_INSTANCE,
                                        constant::USAGE_OUTPUT},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void WafGroupShow::Run(cli::Context& c) {
  // Runs before the arguments are counted, unlike the setting commands, which count first and
  // resolve the instance afterwards.
  ParseOptionsInstanceAndOutput();
  auto args =
      CountedArgs(c, {constant::ARGS_DOMAIN, constant::ARGS_WAF_PACKAGE_ID, constant::ARGS_WAF_GROUP_ID},
                  T("Too many inputs."));
  // The positions follow the names passed to CountedArgs: domain, package, group.
  const auto& zone = args[0];
  const auto& package = args[1];
  const auto& group = args[2];
  Say(T("Displaying WAF group '{{.GroupID}}' of package '{{.PackageID}}' ...",
        {{"GroupID", EntityNameColor(group)}, {"PackageID", EntityNameColor(package)}}));
  auto answer = Client->WafGroupShow(GetCrn(), zone, package, group);
  // This is reached only once the client call returns, so a throwing call prints neither Ok nor
  // the group.
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::waf
