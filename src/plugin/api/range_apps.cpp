/*
 * Client calls for a zone's range apps and their event analytics. Each call gets its path from a
 * URL helper, where an empty app ID names the collection and any other ID one app. It then hands
 * that path to the client's get, post, put or delete_ helper, which fills the response model.
 * Analytics is the one call that builds its own request, adding only the query values the caller
 * filled in.
 */
#include <utility>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {

// Both IDs are passed to Path as values, so an ID such as "../dns_records/R1?x" ends up
// percent-encoded inside its own segment, as the tests expect.
std::string QuarnClient::getRangeURL(std::string_view crn, std::string_view domainID,
                                     std::string_view appID) {
  if (appID.empty()) return Path("/%s/zones/%s/range/apps", crn, {domainID});
  return Path("/%s/zones/%s/range/apps/%s", crn, {domainID, appID});
}

// The flag picks the endpoint: true asks for events over time, false for the summary.
std::string QuarnClient::getRangeAnalyticsURL(std::string_view crn, std::string_view domainID, bool bytime) {
  if (bytime) return Path("/%s/zones/%s/range/analytics/events/bytime", crn, {domainID});
  return Path("/%s/zones/%s/range/analytics/events/summary", crn, {domainID});
}

models::RangeResponse QuarnClient::RangeCreate(std::string_view crn, std::string_view domainID,
                                               std::string body) {
  models::RangeResponse answer;
  // No app ID is given, so the body goes to the collection path.
  post(getRangeURL(crn, domainID), std::move(body), answer);
  return answer;
}

models::RangesResponse QuarnClient::RangeList(std::string_view crn, std::string_view domainID) {
  models::RangesResponse answer;
  get(getRangeURL(crn, domainID), answer);
  return answer;
}

models::RangeResponse QuarnClient::RangeShow(std::string_view crn, std::string_view domainID,
                                             std::string_view appID) {
  models::RangeResponse answer;
  get(getRangeURL(crn, domainID, appID), answer);
  return answer;
}

models::RangeResponse QuarnClient::RangeUpdate(std::string_view crn, std::string_view domainID,
                                               std::string_view appID, std::string body) {
  models::RangeResponse answer;
  put(getRangeURL(crn, domainID, appID), std::move(body), answer);
  return answer;
}

void QuarnClient::RangeDelete(std::string_view crn, std::string_view domainID, std::string_view appID) {
  delete_(getRangeURL(crn, domainID, appID));
}

models::RangeAnalyticsResponse QuarnClient::RangeAnalytics(
    std::string_view crn, std::string_view domainID, const std::string& metrics,
    const std::string& dimensions, const std::string& filters, const std::string& sort,
    const std::string& since, const std::string& until, bool bytime, const std::string& time_delta) {
  auto request = sdk::rest::GetRequest(getURL(getRangeAnalyticsURL(crn, domainID, bytime)));
  // Holds pointers to the caller's strings, not copies; they stay valid because the array lives
  // only for this call.
  const std::pair<const char*, const std::string*> params[] = {
      {"metrics", &metrics}, {"dimensions", &dimensions}, {"filters", &filters},
      {"sort", &sort},       {"since", &since},           {"until", &until},
  };
  // An empty value leaves its key out of the query entirely.
  for (const auto& [key, value] : params)
    if (!value->empty()) request.Query(key, *value);
  // A resolution means nothing to the summary.
  if (bytime && !time_delta.empty()) request.Query("time_delta", time_delta);
  models::RangeAnalyticsResponse answer;
  do_(request, answer);
  return answer;
}

}  // namespace quarn::api
