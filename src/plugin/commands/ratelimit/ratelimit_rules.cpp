#include <cstddef>

#include "plugin/commands/ratelimit/ratelimit.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::ratelimit {

using i18n::T;
using sdk::terminal::EntityNameColor;

namespace {

// The service answers at most 100 rules a page. The cap bounds a run against
// an answer whose counts never end the reading.
constexpr std::size_t kPerPage = 100;
constexpr int kMaxPages = 100;

}  // namespace

command::CommandMetadata ratelimitRules::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "ratelimit-rules",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN},
      .Description = T("List rate limiting rules.") + t.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void ratelimitRules::Run(cli::Context& c) {
  auto zone = GetDomainID(c);
  ParseOptionsInstanceAndOutput();
  Say(T("Getting rate limiting rules for domain '{{.Domain}}' ...", {{"Domain", EntityNameColor(zone)}}));
  // Pages are read until the total is reached or one comes back short.
  models::RatelimitRules rules(std::vector<models::RatelimitRule>{});
  for (int page = 1; page <= kMaxPages; ++page) {
    auto answer = Client->RatelimitRuleList(GetCrn(), zone, page);
    for (const auto& rule : answer.Result) rules.push_back(rule);
    if (answer.Result.size() < kPerPage) break;
    if (answer.ResultInfo.TotalCount > 0 &&
        rules.size() >= static_cast<std::size_t>(answer.ResultInfo.TotalCount))
      break;
  }
  Ok();
  if (rules.empty() && Output.empty())
    UI->Say(T("No rate limiting rule exists for DNS domain '{{.DomainID}}'.",
              {{"DomainID", EntityNameColor(zone)}}));
  Show(rules);
}

}  // namespace quarn::ratelimit
