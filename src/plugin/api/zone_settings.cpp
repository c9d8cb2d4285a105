#include <nlohmann/json.hpp>
#include <stdexcept>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

// The settings of a zone: one read or change per request. The domain-settings
// and TLS commands call these from several tasks at once; they keep no state.
namespace quarn::api {
namespace {

// A setting the typing does not know keeps its value as decoded: the views
// show what they can of it.
void Type(models::DomainSettingsResponse& answer, std::string_view feature) {
  try {
    answer.ResultConvert(feature);
  } catch (const std::runtime_error&) {
  }
}

}  // namespace

std::string QuarnClient::getDomainSettingsURL(std::string_view crn, std::string_view domainID,
                                              std::string_view feature) {
  if (feature.empty()) return Path("/%s/zones/%s/settings", crn, {domainID});
  return Path("/%s/zones/%s/settings/%s", crn, {domainID, feature});
}

models::DomainSettingsResponse QuarnClient::DomainSettings(std::string_view crn, std::string_view domainID,
                                                           std::string_view feature) {
  models::DomainSettingsResponse answer;
  get(getDomainSettingsURL(crn, domainID, feature), answer);
  Type(answer, feature);
  return answer;
}

void QuarnClient::DomainSettingsUpdate(std::string_view crn, std::string_view domainID,
                                       std::string_view feature, std::string jsonStr,
                                       models::DomainSettingsResponse& respV) {
  patch(getDomainSettingsURL(crn, domainID, feature), std::move(jsonStr), respV);
  Type(respV, feature);
}

models::DomainSettingResponse QuarnClient::DomainSettingUpdate(std::string_view crn,
                                                               std::string_view domainID,
                                                               std::string_view feature,
                                                               const std::string& value) {
  models::DomainSettingResponse answer;
  patch(getDomainSettingsURL(crn, domainID, feature), nlohmann::ordered_json{{"value", value}}, answer);
  return answer;
}

}  // namespace quarn::api
