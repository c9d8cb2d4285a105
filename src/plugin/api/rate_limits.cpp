/*
 * Client calls for a zone's rate limit rules and their analytics. Rule paths come from one helper,
 * where an empty rule ID names the collection. Create, show, update and delete pass that path to
 * the client's shared request helpers. Listing and analytics build their own GET requests so they
 * can add query values.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {

namespace {
// Every list request asks for this many rules per page; callers choose only the page.
constexpr int kRulesPerPage = 100;
}  // namespace

std::string QuarnClient::getRatelimitRuleURL(std::string_view crn, std::string_view domainID,
                                             std::string_view ruleID) {
  if (ruleID.empty()) return Path("/%s/zones/%s/rate_limits", crn, {domainID});
  return Path("/%s/zones/%s/rate_limits/%s", crn, {domainID, ruleID});
}

models::RatelimitRuleResponse QuarnClient::RatelimitRuleCreate(std::string_view crn,
                                                               std::string_view domainID, std::string body) {
  models::RatelimitRuleResponse answer;
  // Create posts the body, as given, to the collection path.
  post(getRatelimitRuleURL(crn, domainID), std::move(body), answer);
  return answer;
}

models::RatelimitRuleListResponse QuarnClient::RatelimitRuleList(std::string_view crn,
                                                                 std::string_view domainID, int page) {
  auto request = sdk::rest::GetRequest(getURL(getRatelimitRuleURL(crn, domainID)));
  // The page number is sent as given: page 3 becomes "page=3&per_page=100".
  request.Query("page", std::to_string(page));
  request.Query("per_page", std::to_string(kRulesPerPage));
  models::RatelimitRuleListResponse answer;
  do_(request, answer);
  return answer;
}

models::RatelimitRuleResponse QuarnClient::RatelimitRuleShow(std::string_view crn, std::string_view domainID,
                                                             std::string_view ruleID) {
  models::RatelimitRuleResponse answer;
  get(getRatelimitRuleURL(crn, domainID, ruleID), answer);
  return answer;
}

models::RatelimitRuleResponse QuarnClient::RatelimitRuleUpdate(std::string_view crn,
                                                               std::string_view domainID,
                                                               std::string_view ruleID, std::string body) {
  models::RatelimitRuleResponse answer;
  put(getRatelimitRuleURL(crn, domainID, ruleID), std::move(body), answer);
  return answer;
}

void QuarnClient::RatelimitRuleDelete(std::string_view crn, std::string_view domainID,
                                      std::string_view ruleID) {
  delete_(getRatelimitRuleURL(crn, domainID, ruleID));
}

models::RatelimitAnalyticsResponse QuarnClient::RateLimitAnalyticsGet(std::string_view crn,
                                                                      std::string_view domainID,
                                                                      const std::string& since,
                                                                      const std::string& until,
                                                                      std::int64_t timeDelta) {
  // This path sits beside rate_limits, not under it, so it is built here rather than by the rule
  // helper.
  auto request = sdk::rest::GetRequest(getURL(Path("/%s/zones/%s/rate_limit_analytics", crn, {domainID})));
  // Empty since or until values are left out, as is a zero timeDelta. A negative timeDelta is
  // nonzero, so it is sent: -1 gives "time_delta=-1".
  if (!since.empty()) request.Query("since", since);
  if (!until.empty()) request.Query("until", until);
  if (timeDelta != 0) request.Query("time_delta", std::to_string(timeDelta));
  models::RatelimitAnalyticsResponse answer;
  do_(request, answer);
  return answer;
}

}  // namespace quarn::api
