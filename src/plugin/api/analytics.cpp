/*
 * Two read-only analytics queries on a zone, each building a GET request on the zone's path,
 * sending it through do_ and returning the decoded answer. The DNS report always asks for the
 * queryCount metric and adds since, until and dimensions only when they are non-empty.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {

models::DnsAnalyticsResponse QuarnClient::DnsAnalyticsGet(std::string_view crn, std::string_view domainID,
                                                          const std::string& since, const std::string& until,
                                                          const std::string& dimension) {
  auto request =
      sdk::rest::GetRequest(getURL(Path("/%s/zones/%s/dns_analytics/report/bytime", crn, {domainID})));
  request.Query("metrics", "queryCount");
  if (!since.empty()) request.Query("since", since);
  if (!until.empty()) request.Query("until", until);
  if (!dimension.empty()) request.Query("dimensions", dimension);
  models::DnsAnalyticsResponse answer;
  do_(request, answer);
  return answer;
}

models::ZoneAnalyticsResponse QuarnClient::ZoneAnalyticsGet(std::string_view crn, std::string_view domainID,
                                                            std::int64_t since) {
  std::string url = getURL(Path("/%s/zones/%s/analytics/dashboard", crn, {domainID}));
  // A since of 0 sends no query at all; otherwise -1440, for example, becomes
  // ?since=-1440&until=0, with until always fixed at 0.
  if (since != 0) url += "?since=" + std::to_string(since) + "&until=0";
  auto request = sdk::rest::GetRequest(url);
  models::ZoneAnalyticsResponse answer;
  do_(request, answer);
  return answer;
}

}  // namespace quarn::api
