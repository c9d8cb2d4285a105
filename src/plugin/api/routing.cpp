/*
 * Routing calls build the zone's routing path directly rather than through a URL helper.
 */
#include <nlohmann/json.hpp>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

// Smart routing and tiered caching of a zone, and the latency analytics of
// smart routing, all under the zone's routing path.
namespace quarn::api {

models::RoutingResponse QuarnClient::RoutingShow(std::string_view crn, std::string_view domainID,
                                                 std::string_view feature) {
  models::RoutingResponse answer;
  get(Path("/%s/zones/%s/routing/%s", crn, {domainID, feature}), answer);
  return answer;
}

models::RoutingResponse QuarnClient::RoutingUpdate(std::string_view crn, std::string_view domainID,
                                                   std::string_view feature, const std::string& mode) {
  models::RoutingResponse answer;
  // The new mode goes out as the body {"value": mode}.
  patch(Path("/%s/zones/%s/routing/%s", crn, {domainID, feature}), nlohmann::ordered_json{{"value", mode}},
        answer);
  return answer;
}

models::RoutingAnalyticsResponse QuarnClient::RoutingAnalytics(std::string_view crn,
                                                               std::string_view domainID,
                                                               std::string_view segment) {
  models::RoutingAnalyticsResponse answer;
  get(Path("/%s/zones/%s/routing/%s", crn, {domainID, SubPath{segment}}), answer);
  return answer;
}

models::RoutingAnalyticsColosResponse QuarnClient::RoutingAnalyticsColos(std::string_view crn,
                                                                         std::string_view domainID,
                                                                         std::string_view segment) {
  models::RoutingAnalyticsColosResponse answer;
  get(Path("/%s/zones/%s/routing/%s", crn, {domainID, SubPath{segment}}), answer);
  return answer;
}

}  // namespace quarn::api
