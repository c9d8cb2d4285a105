#pragma once

#include <string>

#include "plugin/context/context.hpp"
#include "plugin/models/instance.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/instance_discovery.hpp"

// The fixture of the DNS record and zone-file end-to-end tests: a run whose
// context instance is set in the cache file, so no discovery is needed.
namespace dnse2e {

class DnsE2ETest : public testsupport::E2ETest {
 protected:
  DnsE2ETest() {
    auto instance = quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(kSpec, "c1"));
    home_.WriteCache(quarn::context::EncodeCache(
        {{kSpec.name, instance}, {std::string(quarn::context::CONTEXT_INSTANCE_KEY), instance}}));
  }

  /// The zone's records path as the service sees it; an id is one encoded segment.
  static std::string Records(const std::string& id = "") {
    std::string path = Zone() + "/dns_records";
    return id.empty() ? path : path + "/" + testsupport::PercentEncode(id);
  }
  /// The zone-file path.
  static std::string Bulk() { return Zone() + "/dns_records_bulk"; }

  static inline const testsupport::InstanceSpec kSpec{"dns-e2e"};

 private:
  static std::string Zone() { return "/v1/" + testsupport::InstanceCrn(kSpec) + "/zones/z1"; }
};

}  // namespace dnse2e
