/*
 * Builds the ratelimit-rule command, which fetches one rate-limiting rule by domain and rule id
 * and shows it. getRatelimitRuleID reads the two positional arguments for this command and for the
 * rule commands derived from it. Run reads those ids, parses the instance and output options, then
 * sends the request.
 */
#include "plugin/commands/ratelimit/ratelimit.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::ratelimit {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata ratelimitRule::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "ratelimit-rule",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_RATELIMIT_RULE},
      .Description = T("Get details of a rate limiting rule by id.") + t.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_RATELIMIT_RULE,
                                        constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void ratelimitRule::Run(cli::Context& c) {
  // The structured binding relies on the pair's order: domain id first, then rule id.
  auto [zone, id] = getRatelimitRuleID(c);
  ParseOptionsInstanceAndOutput();
  Say(T("Getting rate limiting rule '{{.id}}' for domain '{{.Domain}}' ...",
        {{"id", EntityNameColor(id)}, {"Domain", EntityNameColor(zone)}}));
  // GetCrn and Show come after option parsing, so they use the chosen instance and output.
  auto answer = Client->RatelimitRuleShow(GetCrn(), zone, id);
  Ok();
  Show(answer.Result);
}

// Reads the domain id together with the positional argument named by ARGS_RATELIMIT_RULE, and
// returns them as the pair (domain id, rule id).
std::pair<std::string, std::string> ratelimitRule::getRatelimitRuleID(const cli::Context& c) const {
  return GetArgWithDomainID(constant::ARGS_RATELIMIT_RULE, c);
}

}  // namespace quarn::ratelimit
