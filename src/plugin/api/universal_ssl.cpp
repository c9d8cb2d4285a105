/*
 * Reads and sets a zone's universal SSL setting; both calls share one settings path.
 */
#include <nlohmann/json.hpp>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {

std::string QuarnClient::getUniversalSSLSettingsURL(std::string_view crn, std::string_view domainID) {
  // The zone ID is encoded as one segment, so "z/1" becomes "z%2F1".
  return Path("/%s/zones/%s/ssl/universal/settings", crn, {domainID});
}

models::UniversalSSLSettingsResponse QuarnClient::UniversalSSLSettingsShow(std::string_view crn,
                                                                           std::string_view domainID) {
  models::UniversalSSLSettingsResponse answer;
  get(getUniversalSSLSettingsURL(crn, domainID), answer);
  return answer;
}

models::UniversalSSLSettingsResponse QuarnClient::UniversalSSLSettingsUpdate(std::string_view crn,
                                                                             std::string_view domainID,
                                                                             bool enabled) {
  models::UniversalSSLSettingsResponse answer;
  // The flag is sent as a JSON boolean: false gives the body {"enabled":false}, not a string.
  patch(getUniversalSSLSettingsURL(crn, domainID), nlohmann::ordered_json{{"enabled", enabled}}, answer);
  return answer;
}

}  // namespace quarn::api
