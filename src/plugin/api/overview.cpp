#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {

models::OverviewResponseV2 QuarnClient::OverviewV2(const std::string& crn, const std::string& zone) {
  models::OverviewResponseV2 answer;
  get(Path("/v2/%s/zones/%s/overview", crn, {zone}), answer);
  return answer;
}

}  // namespace quarn::api
