#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {

std::string QuarnClient::getPageRuleURL(std::string_view crn, std::string_view zoneID,
                                        std::string_view pageRuleID) {
  if (pageRuleID.empty()) return Path("/%s/zones/%s/pagerules", crn, {zoneID});
  return Path("/%s/zones/%s/pagerules/%s", crn, {zoneID, pageRuleID});
}

models::PageRuleResponse QuarnClient::PageRuleCreate(std::string_view crn, std::string_view zoneID,
                                                     std::string jsonString) {
  models::PageRuleResponse answer;
  post(getPageRuleURL(crn, zoneID), std::move(jsonString), answer);
  return answer;
}

models::PageRulesResponse QuarnClient::PageRuleList(std::string_view crn, std::string_view zoneID) {
  models::PageRulesResponse answer;
  get(getPageRuleURL(crn, zoneID), answer);
  return answer;
}

models::PageRuleResponse QuarnClient::PageRuleShow(std::string_view crn, std::string_view zoneID,
                                                   std::string_view pageRuleID) {
  models::PageRuleResponse answer;
  get(getPageRuleURL(crn, zoneID, pageRuleID), answer);
  return answer;
}

models::PageRuleResponse QuarnClient::PageRuleUpdate(std::string_view crn, std::string_view zoneID,
                                                     std::string_view pageRuleID, std::string jsonString) {
  models::PageRuleResponse answer;
  put(getPageRuleURL(crn, zoneID, pageRuleID), std::move(jsonString), answer);
  return answer;
}

models::PageRuleResponse QuarnClient::PageRuleDelete(std::string_view crn, std::string_view zoneID,
                                                     std::string_view pageRuleID) {
  models::PageRuleResponse answer;
  delete_(getPageRuleURL(crn, zoneID, pageRuleID), answer);
  return answer;
}

}  // namespace quarn::api
