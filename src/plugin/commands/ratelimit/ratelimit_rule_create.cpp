/*
 * Builds the ratelimit-rule-create command, which sends a rule given as JSON text or a file to the
 * service for one domain. GetMetadata fills Fields with the top-level fields before the JSON
 * option's usage is built. Run reads the domain, parses the input options and sends JsonStr as
 * given, with no local check of its content.
 */
#include "plugin/commands/ratelimit/ratelimit.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::ratelimit {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata ratelimitRuleCreate::GetMetadata() {
  const auto& t = constant::Translated();
  // This assignment comes before the Flags member calls jsonStrUsage, so the help describes these
  // eight fields. Here id is optional.
  Fields = {fieldMatch(),   fieldThreshold(), fieldPeriod(),      fieldAction(),
            fieldID(false), fieldDisabled(),  fieldDescription(), fieldBypass()};
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "ratelimit-rule-create",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN},
      .Description = T("Create a new rate limiting rule.") + t.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(jsonStrUsage()),
  };
}

void ratelimitRuleCreate::Run(cli::Context& c) {
  auto zone = GetDomainID(c);
  ParseCommonInputsOptions(true);
  Say(T("Creating rate limiting rule for domain '{{.Domain}}' in service instance '{{.Instance}}' ...",
        {{"Domain", EntityNameColor(zone)}, {"Instance", EntityNameColor(Instance)}}));
  // JsonStr goes to the service unchanged, and the service's answer is shown.
  auto answer = Client->RatelimitRuleCreate(GetCrn(), zone, JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::ratelimit
