#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "plugin/context/context.hpp"
#include "plugin/models/instance.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/fake_service.hpp"
#include "tests/support/instance_discovery.hpp"

// The fixture of the load-balancer, pool, event and monitor end-to-end tests:
// a run whose context instance is set in the cache file, so no discovery is needed.
namespace glbe2e {

class GlbE2ETest : public testsupport::E2ETest {
 protected:
  GlbE2ETest() {
    auto instance = quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(kSpec, "c1"));
    home_.WriteCache(quarn::context::EncodeCache(
        {{kSpec.name, instance}, {std::string(quarn::context::CONTEXT_INSTANCE_KEY), instance}}));
  }

  /// The instance's paths as the service sees them; an id is one encoded segment.
  static std::string Instance() { return "/v1/" + testsupport::InstanceCrn(kSpec); }
  static std::string Glbs(const std::string& zone = "z1", const std::string& id = "") {
    std::string path = Instance() + "/zones/" + testsupport::PercentEncode(zone) + "/load_balancers";
    return id.empty() ? path : path + "/" + testsupport::PercentEncode(id);
  }
  static std::string Pools(const std::string& id = "") {
    std::string path = Instance() + "/load_balancers/pools";
    return id.empty() ? path : path + "/" + testsupport::PercentEncode(id);
  }
  static std::string Monitors(const std::string& id = "") {
    std::string path = Instance() + "/load_balancers/monitors";
    return id.empty() ? path : path + "/" + testsupport::PercentEncode(id);
  }
  static std::string Events() { return Instance() + "/load_balancers/events"; }

  /// A successful envelope around `result`.
  static nlohmann::ordered_json Answer(const nlohmann::ordered_json& result) {
    return testsupport::Answer(result);
  }

  static inline const testsupport::InstanceSpec kSpec{"glb-e2e"};
};

}  // namespace glbe2e
