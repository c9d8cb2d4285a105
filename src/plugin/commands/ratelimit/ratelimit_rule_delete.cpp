/*
 * Deletes one rate limiting rule. Run reads the domain and rule id from the arguments, parses the
 * instance and output options, announces the deletion and sends it through Client, then reports
 * success. Nothing from the answer is shown.
 */
#include "plugin/commands/ratelimit/ratelimit.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::ratelimit {

using i18n::T;
using sdk::terminal::EntityNameColor;

// The command takes a domain and a rule id, plus the instance and output options; the description
// carries the enterprise-only tag.
command::CommandMetadata ratelimitRuleDelete::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "ratelimit-rule-delete",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_RATELIMIT_RULE},
      .Description = T("Delete a rate limiting rule by id.") + t.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_RATELIMIT_RULE,
                                        constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void ratelimitRuleDelete::Run(cli::Context& c) {
  auto [zone, id] = getRatelimitRuleID(c);
  ParseOptionsInstanceAndOutput();
  Say(
      T("Deleting rate limiting rule '{{.id}}' in domain '{{.Domain}}' for service instance '{{.Instance}}' "
        "...",
        {{"id", EntityNameColor(id)},
         {"Domain", EntityNameColor(zone)},
         {"Instance", EntityNameColor(Instance)}}));
  // Ok comes after this call, so success is reported only once RatelimitRuleDelete has returned.
  Client->RatelimitRuleDelete(GetCrn(), zone, id);
  Ok();
}

}  // namespace quarn::ratelimit
