#include <cstddef>
#include <cstdint>
#include <iostream>
#include <set>
#include <string>

#include "plugin/commands/ratelimit/ratelimit.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_writer.hpp"

namespace quarn::ratelimit {

using i18n::T;
using sdk::terminal::EntityNameColor;

namespace {

// The service answers at most 100 rules a page. The cap bounds a run against
// a service whose pages never end.
constexpr std::size_t kPerPage = 100;
constexpr int kMaxPages = 100;

// What tells one rule from another: its id, or for a rule without one the
// whole rule.
std::string RuleKey(const models::RatelimitRule& rule) {
  if (!rule.ID.empty()) return "id " + rule.ID;
  return support::json::Compact(models::ToJSON(rule));
}

}  // namespace

std::string_view ratelimitRules::CommandName() const {
  return "ratelimit-rules";
}

command::CommandMetadata ratelimitRules::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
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
  // Pages are read until one is short, the total the service announces is
  // reached, or a page brings no rule not seen before: a service that
  // ignores the page asked for sends the same rules again.
  models::RatelimitRules rules(std::vector<models::RatelimitRule>{});
  std::set<std::string> seen;
  std::int64_t total = 0;
  for (int page = 1;; ++page) {
    auto answer = Client->RatelimitRuleList(GetCrn(), zone, page);
    bool fresh = false;
    for (const auto& rule : answer.Result)
      if (seen.insert(RuleKey(rule)).second) {
        rules.push_back(rule);
        fresh = true;
      }
    if (answer.ResultInfo.TotalCount > 0) total = answer.ResultInfo.TotalCount;
    auto pageSize = kPerPage;
    if (answer.ResultInfo.PerPage > 0 && static_cast<std::size_t>(answer.ResultInfo.PerPage) < kPerPage)
      pageSize = static_cast<std::size_t>(answer.ResultInfo.PerPage);  // a service that gives fewer a page
    if (!fresh || answer.Result.size() < pageSize) break;
    if (total > 0 && rules.size() >= static_cast<std::size_t>(total)) break;
    if (page == kMaxPages) {
      // Standard output holds the list alone (JSON included).
      std::cerr
          << T("Listing stopped after {{.Pages}} pages ({{.Count}} rate limiting rules); the domain may "
               "have more.",
               {{"Pages", kMaxPages}, {"Count", rules.size()}}) +
                 "\n";
      break;
    }
  }
  Ok();
  if (rules.empty() && Output.empty())
    UI->Say(T("No rate limiting rule exists for DNS domain '{{.DomainID}}'.",
              {{"DomainID", EntityNameColor(zone)}}));
  Show(rules);
}

}  // namespace quarn::ratelimit
