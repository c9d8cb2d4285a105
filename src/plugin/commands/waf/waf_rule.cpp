/*
 * Implements waf-rule, which shows one WAF rule. After parsing the instance and output options, it
 * requires exactly a domain, package id and rule id, fetches that rule through the client and
 * prints it.
 */
#include "plugin/commands/waf/waf.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::waf {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata WafRuleShow::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "waf-rule",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_WAF_PACKAGE_ID,
                                            t.ARGS_USAGE_WAF_RULE_ID},
      .Description = T("Display the WAF rule details."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_WAF_PACKAGE_ID,
                                        constant::ARGS_WAF_RULE_ID, constant::USAGE_INSTANCE,
                                        constant::USAGE_OUTPUT},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void WafRuleShow::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  // With only two arguments, this throws InputMissing naming all three arguments, joined by ", ".
  auto args =
      CountedArgs(c, {constant::ARGS_DOMAIN, constant::ARGS_WAF_PACKAGE_ID, constant::ARGS_WAF_RULE_ID},
                  T("Too many inputs."));
  const auto& zone = args[0];
  const auto& package = args[1];
  const auto& rule = args[2];
  // Unlike the package id, the rule id is not wrapped in quotes in this message.
  Say(T("Displaying WAF rule {{.RuleID}} of package '{{.PackageID}}' ...",
        {{"RuleID", EntityNameColor(rule)}, {"PackageID", EntityNameColor(package)}}));
  auto answer = Client->WafRuleShow(GetCrn(), zone, package, rule);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::waf
