/*
 * Updates one rate limiting rule from JSON input. GetMetadata fills Fields with the rule's fields,
 * the id among them. Run reads the domain and rule id, parses the common input options into
 * JsonStr, sends that text with the id to the service and shows the rule it returns.
 */
#include "plugin/commands/ratelimit/ratelimit.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::ratelimit {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata ratelimitRuleUpdate::GetMetadata() {
  const auto& t = constant::Translated();
  // Fields is assigned before the return statement, so the calls that build the usage and flags
  // below run after it is set.
  Fields = {fieldID(true), fieldMatch(),    fieldThreshold(),   fieldPeriod(),
            fieldAction(), fieldDisabled(), fieldDescription(), fieldBypass()};
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "ratelimit-rule-update",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_RATELIMIT_RULE},
      .Description = T("Update a rate limiting rule.") + t.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_RATELIMIT_RULE,
                                        constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(jsonStrUsage()),
  };
}

void ratelimitRuleUpdate::Run(cli::Context& c) {
  auto [zone, id] = getRatelimitRuleID(c);
  ParseCommonInputsOptions(true);
  Say(T("Updating rate limiting rule for domain '{{.Domain}}' in service instance '{{.Instance}}' ...",
        {{"Domain", EntityNameColor(zone)}, {"Instance", EntityNameColor(Instance)}}));
  // The rule shown comes from the service's answer, not from the JSON that was sent.
  auto answer = Client->RatelimitRuleUpdate(GetCrn(), zone, id, JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::ratelimit
