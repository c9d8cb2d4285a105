#include <fmt/format.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"
#include "plugin/constant/names.hpp"

// Firewall rules of three kinds, addressed by one path rule, and a zone's
// firewall events.
namespace quarn::api {
namespace {

// A kind the typing does not know stays untyped: the commands check the kind
// before any request, so only a direct caller meets this.
template <class Response>
void Type(Response& answer, std::string_view feature) {
  try {
    answer.ResultConvert(feature);
  } catch (const std::runtime_error&) {
  }
}

// A filter member as a query value: texts as they are, whole numbers (1e2
// too) in decimal, anything else empty.
std::string QueryValue(const utils::Value& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return utils::ToString(v);
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::isfinite(d) && std::trunc(d) == d) return fmt::format("{:.0f}", d);
  }
  return "";
}

}  // namespace

std::string QuarnClient::getFirewallsURL(std::string_view feature, std::string_view crn,
                                         std::string_view domainID, std::string_view fwID) {
  if (domainID.empty()) {
    if (fwID.empty()) return Path("/%s/firewall/access_rules/rules", crn);
    return Path("/%s/firewall/access_rules/rules/%s", crn, {fwID});
  }
  std::string kind(feature);
  for (char& c : kind)
    if (c == '-') c = '_';
  // Only the access-rule kind is a sub-path of the service's; any other kind
  // text, whatever it holds, stays one segment.
  PathArg kindArg = kind == "access_rules" ? PathArg(SubPath{"access_rules/rules"}) : PathArg(kind);
  if (fwID.empty()) return Path("/%s/zones/%s/firewall/%s", crn, {domainID, kindArg});
  return Path("/%s/zones/%s/firewall/%s/%s", crn, {domainID, kindArg, fwID});
}

models::FirewallResponse QuarnClient::FirewallCreate(std::string_view feature, std::string_view crn,
                                                     std::string_view domainID, std::string body) {
  models::FirewallResponse answer;
  auto request =
      sdk::rest::PostRequest(getURL(getFirewallsURL(feature, crn, domainID))).Body(std::move(body));
  do_(request, answer);
  Type(answer, feature);
  return answer;
}

models::FirewallListResponse QuarnClient::FirewallsList(std::string_view feature, std::string_view crn,
                                                        std::string_view domainID, const std::string& query) {
  auto request = sdk::rest::GetRequest(getURL(getFirewallsURL(feature, crn, domainID)));
  if (!query.empty()) {
    auto filter = models::FromJSON<std::map<std::string, utils::Value>>(models::json_fields::Parse(query));
    for (const auto& [name, value] : filter) request.Query(name, QueryValue(value));
  }
  models::FirewallListResponse answer;
  do_(request, answer);
  Type(answer, feature);
  return answer;
}

void QuarnClient::FirewallShow(std::string_view feature, std::string_view crn, std::string_view domainID,
                               std::string_view fwID, models::FirewallResponse& respV) {
  auto request = sdk::rest::GetRequest(getURL(getFirewallsURL(feature, crn, domainID, fwID)));
  do_(request, respV);
  Type(respV, feature);
}

void QuarnClient::FirewallUpdate(std::string_view feature, std::string_view crn, std::string_view domainID,
                                 std::string_view fwID, std::string body, models::FirewallResponse& respV) {
  std::string path = getFirewallsURL(feature, crn, domainID, fwID);
  // Access rules take a partial change; the other kinds are replaced whole.
  auto request = feature == constant::FW_ACCESS_RULES ? sdk::rest::PatchRequest(getURL(path))
                                                      : sdk::rest::PutRequest(getURL(path));
  request.Body(std::move(body));
  do_(request, respV);
  Type(respV, feature);
}

void QuarnClient::FirewallDelete(std::string_view feature, std::string_view crn, std::string_view domainID,
                                 std::string_view fwID) {
  delete_(getFirewallsURL(feature, crn, domainID, fwID));
}

models::FirewallEventsGetResponse QuarnClient::FirewallEventsGet(std::string_view crn,
                                                                 std::string_view domainID, int page) {
  auto request = sdk::rest::GetRequest(getURL(Path("/%s/zones/%s/firewall/events", crn, {domainID})));
  if (page > 0) request.Query("page", std::to_string(page));
  models::FirewallEventsGetResponse answer;
  do_(request, answer);
  return answer;
}

}  // namespace quarn::api
