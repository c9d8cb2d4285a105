#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/fake_service.hpp"

namespace testsupport {

/// The query the resource catalog receives, exactly as the client must encode it.
inline constexpr char kCatalogPath[] = "/api/v1";
inline constexpr char kCatalogQuery[] = "include=%2A&q=quarnline-svcs";
/// The resource controller's instance listing, below QUARN_RC_ENDPOINT.
inline constexpr char kInstancesPath[] = "/v1/resource_instances";

/// One service instance as a test describes it.
struct InstanceSpec {
  InstanceSpec(std::string name, std::string service = "quarnline-svcs", std::string region = "global",
               std::string state = "active", std::string guid = "")
      : name(std::move(name)),
        service(std::move(service)),
        region(std::move(region)),
        state(std::move(state)),
        guid(std::move(guid)) {}

  std::string name;
  /// The CRN's service name; instances of other services are listed too.
  std::string service;
  std::string region;
  std::string state;
  /// Derived from the name when empty.
  std::string guid;
};

/// The instance's CRN in colon form, e.g. crn:v1:skyvar:public:quarnline-svcs:global:a/<account>:<guid>::
std::string InstanceCrn(const InstanceSpec& spec);
/// The instance as the resource controller lists it (every member of the
/// instance record, in the controller's order). `catalog_id` is its resource_id.
nlohmann::ordered_json InstanceJson(const InstanceSpec& spec, const std::string& catalog_id);

/// A catalog entry and the controller's pages of its instances (no pages: one empty page).
struct CatalogEntry {
  std::string id;
  std::vector<std::vector<InstanceSpec>> pages;
};

/// Registers the catalog query listing the entries' ids, and for each entry
/// one controller route per page: the first page at kInstancesPath with the
/// query "resource_id=<id>", each further page at the path and query the
/// previous page's next_url names (null on the last page). Each route answers
/// once; a discovery run uses them all, in order.
void ServeInstances(FakeService& fake, const std::vector<CatalogEntry>& entries);

}  // namespace testsupport
