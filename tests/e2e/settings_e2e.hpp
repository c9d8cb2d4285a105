#pragma once

#include <string>

#include "plugin/context/context.hpp"
#include "plugin/models/instance.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/instance_discovery.hpp"

// The fixture of the cache, routing and TLS end-to-end tests: a run whose
// context instance is set in the cache file, so no discovery is needed.
namespace settingse2e {

class ZoneE2ETest : public testsupport::E2ETest {
 protected:
  ZoneE2ETest() {
    auto instance = quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(kSpec, "c1"));
    home_.WriteCache(quarn::context::EncodeCache(
        {{kSpec.name, instance}, {std::string(quarn::context::CONTEXT_INSTANCE_KEY), instance}}));
  }

  /// A path under zone z1 as the service sees it.
  static std::string Zone(const std::string& rest) {
    return "/v1/" + testsupport::InstanceCrn(kSpec) + "/zones/z1" + rest;
  }

  /// A zone-setting answer.
  static nlohmann::ordered_json Setting(const std::string& id, const nlohmann::ordered_json& value) {
    return {{"success", true},
            {"errors", nlohmann::ordered_json::array()},
            {"messages", nlohmann::ordered_json::array()},
            {"result",
             {{"id", id}, {"value", value}, {"editable", true}, {"modified_on", "2024-05-06T07:08:09Z"}}}};
  }

  static inline const testsupport::InstanceSpec kSpec{"edge"};
};

}  // namespace settingse2e
