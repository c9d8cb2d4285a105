/*
 * Client calls for a zone's web application firewall. URL helpers build the setting path and the
 * nested package, group and rule paths, where an empty last ID names the collection. Most calls
 * then pass their path to the client's get or patch helpers. Group and rule lists go through
 * PageRequest so the caller's page numbers reach the query. Updates send small JSON bodies built
 * here: a value, a mode, or only the package fields the caller gave.
 */
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

// The web application firewall of a zone: its on/off setting, its rule
// packages, and the groups and rules inside a package.
namespace quarn::api {
namespace {

// The list answers are one page: the service, not the client, judges the numbers.
sdk::rest::Request PageRequest(std::string url, std::int64_t page, std::int64_t perPage) {
  auto request = sdk::rest::GetRequest(std::move(url));
  // Both numbers are sent in decimal as given: page 2 with perPage 50 gives "page=2&per_page=50".
  request.Query("page", std::to_string(page));
  request.Query("per_page", std::to_string(perPage));
  return request;
}

}  // namespace

// The on/off setting lives under the zone settings, apart from the firewall packages.
std::string QuarnClient::getWafSettingURL(std::string_view crn, std::string_view zoneID) {
  return Path("/%s/zones/%s/settings/waf", crn, {zoneID});
}

std::string QuarnClient::getWafPackageURL(std::string_view crn, std::string_view zoneID,
                                          std::string_view packageID) {
  // An empty package ID names the list of packages.
  if (packageID.empty()) return Path("/%s/zones/%s/firewall/waf/packages", crn, {zoneID});
  return Path("/%s/zones/%s/firewall/waf/packages/%s", crn, {zoneID, packageID});
}

std::string QuarnClient::getWafGroupURL(std::string_view crn, std::string_view zoneID,
                                        std::string_view packageID, std::string_view groupID) {
  // The package ID is always placed in the path; only groupID may be empty, which names the
  // package's group list.
  if (groupID.empty()) return Path("/%s/zones/%s/firewall/waf/packages/%s/groups", crn, {zoneID, packageID});
  return Path("/%s/zones/%s/firewall/waf/packages/%s/groups/%s", crn, {zoneID, packageID, groupID});
}

std::string QuarnClient::getWafRuleURL(std::string_view crn, std::string_view zoneID,
                                       std::string_view packageID, std::string_view ruleID) {
  // Same scheme as groups: an empty ruleID names the package's rule list.
  if (ruleID.empty()) return Path("/%s/zones/%s/firewall/waf/packages/%s/rules", crn, {zoneID, packageID});
  return Path("/%s/zones/%s/firewall/waf/packages/%s/rules/%s", crn, {zoneID, packageID, ruleID});
}

models::WafSettingResponse QuarnClient::WafSettingShow(std::string_view crn, std::string_view zoneID) {
  models::WafSettingResponse answer;
  get(getWafSettingURL(crn, zoneID), answer);
  return answer;
}

models::WafSettingResponse QuarnClient::WafSettingUpdate(std::string_view crn, std::string_view zoneID,
                                                         const std::string& mode) {
  models::WafSettingResponse answer;
  // The new mode is sent as {"value": mode}.
  patch(getWafSettingURL(crn, zoneID), nlohmann::ordered_json{{"value", mode}}, answer);
  return answer;
}

// Packages are listed in one request without page parameters, unlike groups and rules.
models::WafPackageArrayResponse QuarnClient::WafPackageList(std::string_view crn, std::string_view zoneID) {
  models::WafPackageArrayResponse answer;
  get(getWafPackageURL(crn, zoneID), answer);
  return answer;
}

models::WafPackageResponse QuarnClient::WafPackageShow(std::string_view crn, std::string_view zoneID,
                                                       std::string_view packageID) {
  models::WafPackageResponse answer;
  get(getWafPackageURL(crn, zoneID, packageID), answer);
  return answer;
}

models::WafPackageResponse QuarnClient::WafPackageUpdate(std::string_view crn, std::string_view zoneID,
                                                         std::string_view packageID,
                                                         const std::string& sensitivity,
                                                         const std::string& mode) {
  // Starts as an empty object, so with both arguments empty the patch body is an empty JSON
  // object.
  auto body = nlohmann::ordered_json::object();
  // Only the fields given are set: sensitivity "high" alone gives {"sensitivity":"high"}.
  if (!sensitivity.empty()) body["sensitivity"] = sensitivity;
  if (!mode.empty()) body["action_mode"] = mode;
  models::WafPackageResponse answer;
  patch(getWafPackageURL(crn, zoneID, packageID), std::move(body), answer);
  return answer;
}

models::WafGroupArrayResponse QuarnClient::WafGroupList(std::string_view crn, std::string_view zoneID,
                                                        std::string_view packageID, std::int64_t page,
                                                        std::int64_t perPage) {
  // Uses the collection path, with the caller's page and size added by PageRequest.
  auto request = PageRequest(getURL(getWafGroupURL(crn, zoneID, packageID)), page, perPage);
  models::WafGroupArrayResponse answer;
  do_(request, answer);
  return answer;
}

models::WafGroupResponse QuarnClient::WafGroupShow(std::string_view crn, std::string_view zoneID,
                                                   std::string_view packageID, std::string_view groupID) {
  models::WafGroupResponse answer;
  get(getWafGroupURL(crn, zoneID, packageID, groupID), answer);
  return answer;
}

models::WafGroupResponse QuarnClient::WafGroupUpdate(std::string_view crn, std::string_view zoneID,
                                                     std::string_view packageID, std::string_view groupID,
                                                     const std::string& mode) {
  models::WafGroupResponse answer;
  // Groups take the mode under the key "mode", not "value" as the setting does.
  patch(getWafGroupURL(crn, zoneID, packageID, groupID), nlohmann::ordered_json{{"mode", mode}}, answer);
  return answer;
}

models::WafRuleArrayResponse QuarnClient::WafRuleList(std::string_view crn, std::string_view zoneID,
                                                      std::string_view packageID, std::int64_t page,
                                                      std::int64_t perPage) {
  // Rule lists page the same way as group lists.
  auto request = PageRequest(getURL(getWafRuleURL(crn, zoneID, packageID)), page, perPage);
  models::WafRuleArrayResponse answer;
  do_(request, answer);
  return answer;
}

models::WafRuleResponse QuarnClient::WafRuleShow(std::string_view crn, std::string_view zoneID,
                                                 std::string_view packageID, std::string_view ruleID) {
  models::WafRuleResponse answer;
  get(getWafRuleURL(crn, zoneID, packageID, ruleID), answer);
  return answer;
}

models::WafRuleResponse QuarnClient::WafRuleUpdate(std::string_view crn, std::string_view zoneID,
                                                   std::string_view packageID, std::string_view ruleID,
                                                   const std::string& mode) {
  // The OWASP package knows only on and off; the service's own packages take
  // every other mode, so the mode alone decides which settings it belongs to.
  const char* wrapper = mode == "on" || mode == "off" ? "owasp" : "quarn";
  // The mode sits inside the chosen wrapper: "on" gives {"owasp":{"mode":"on"}}, while "block"
  // gives {"quarn":{"mode":"block"}}.
  nlohmann::ordered_json body = {{wrapper, {{"mode", mode}}}};
  models::WafRuleResponse answer;
  patch(getWafRuleURL(crn, zoneID, packageID, ruleID), std::move(body), answer);
  return answer;
}

}  // namespace quarn::api
