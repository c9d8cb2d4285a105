/*
 * Implements waf-rule-mode-set. It takes a domain, package id, rule id and mode, and rejects a
 * mode missing from supported_waf_rule_mode before any request. It then sends the update through
 * the client and prints a success line and the updated rule.
 */
#include "plugin/commands/waf/waf.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::waf {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata WafRuleUpdate::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "waf-rule-mode-set",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_WAF_PACKAGE_ID,
                                            t.ARGS_USAGE_WAF_RULE_ID, t.ARGS_USAGE_WAF_RULE_MODE},
      .Description = T("Update WAF rule mode."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_WAF_PACKAGE_ID,
                                        constant::ARGS_WAF_RULE_ID, constant::ARGS_WAF_RULE_MODE,
                                        constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void WafRuleUpdate::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  // The count is checked before the mode, so a missing argument is reported by name rather than as
  // an invalid mode.
  auto args = CountedArgs(c,
                          {constant::ARGS_DOMAIN, constant::ARGS_WAF_PACKAGE_ID, constant::ARGS_WAF_RULE_ID,
                           constant::ARGS_WAF_RULE_MODE},
                          T("Too many inputs."));
  const auto& zone = args[0];
  const auto& package = args[1];
  const auto& rule = args[2];
  const auto& mode = args[3];
  // One list serves both rule families, so a mode meant for one family, such as "block" on an
  // OWASP rule, still passes this check. Nothing here knows which family the rule belongs to.
  if (!utils::ContainsInStringSlices(supported_waf_rule_mode, mode))
    throw errors::InvalidUsageError("Invalid WAF rule mode");
  // The message names only the package; the rule id and the mode are not shown.
  Say(T("Updating a WAF rule mode of package '{{.PackageID}}' ...",
        {{"PackageID", EntityNameColor(package)}}));
  // The client picks the body's wrapper from the mode.
  auto answer = Client->WafRuleUpdate(GetCrn(), zone, package, rule, mode);
  Ok();
  Say(T("WAF rule mode was updated successfully."));
  Show(answer.Result);
}

}  // namespace quarn::waf
