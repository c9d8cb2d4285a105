/*
 * Builds the fake resource catalog and resource controller that a discovery run talks to: ids
 * derived from instance names, CRNs, full instance records, and routes that chain each entry's
 * instance pages through next_url. GuidOf and NextUrl depend only on their input, so tests can
 * predict every id and page URL. ServeInstances registers the catalog route first and then each
 * entry's pages in order.
 */
#include "tests/support/instance_discovery.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "tests/support/iam_service.hpp"

namespace testsupport {

namespace {

constexpr char kResourceGroupId[] = "3f1e9a2b7c6d4e5f8a9b0c1d2e3f4a5b";

// XORs each byte into the state and multiplies by a fixed odd constant. Different seeds give
// different 64-bit values for the same text.
std::uint64_t Fnv1a(const std::string& text, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// A stable, UUID-shaped id for a name, so tests can predict it.
std::string GuidOf(const std::string& name) {
  // Two hashes with different seeds, each zero-padded to 16 hex digits, so the text always has 32
  // digits before the 8-4-4-4-12 split below.
  std::string hex =
      fmt::format("{:016x}{:016x}", Fnv1a(name, 14695981039346656037ull), Fnv1a(name, 0x9e3779b97f4a7c15ull));
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20, 12);
}

std::string Guid(const InstanceSpec& spec) {
  return spec.guid.empty() ? GuidOf(spec.name) : spec.guid;
}

// The start value depends only on the catalog id and page number, so each page's URL is distinct
// and the same on every run. For example, catalog "cat/2" at page 1 gives
// /v1/resource_instances?resource_id=cat%2F2&start=<8 hex digits>&limit=2.
std::string NextUrl(const std::string& catalog_id, size_t page) {
  return fmt::format("{}?resource_id={}&start={}&limit=2", kInstancesPath, PercentEncode(catalog_id),
                     GuidOf(catalog_id + "#" + std::to_string(page)).substr(0, 8));
}

}  // namespace

std::string InstanceCrn(const InstanceSpec& spec) {
  return fmt::format("crn:v1:skyvar:public:{}:{}:a/{}:{}::", spec.service, spec.region, kAccountId,
                     Guid(spec));
}

nlohmann::ordered_json InstanceJson(const InstanceSpec& spec, const std::string& catalog_id) {
  const std::string crn = InstanceCrn(spec);
  const std::string guid = Guid(spec);
  const std::string url = "/v2/resource_instances/" + guid;
  // Built as ordered_json so the members keep this insertion order, which a test checks. The
  // timestamps are fixed, and "id" and "crn" carry the same CRN.
  return {
      {"id", crn},
      {"guid", guid},
      {"url", url},
      {"created_at", "2023-06-14T09:21:37.512Z"},
      {"updated_at", "2023-06-14T09:24:02.118Z"},
      {"deleted_at", nullptr},
      {"name", spec.name},
      {"region_id", spec.region},
      {"account_id", kAccountId},
      {"resource_plan_id", "quarnline-standard-plan"},
      {"resource_group_id", kResourceGroupId},
      {"resource_group_crn", fmt::format("crn:v1:skyvar:public:resource-controller::a/{}::resource-group:{}",
                                         kAccountId, kResourceGroupId)},
      {"target_crn",
       fmt::format("crn:v1:skyvar:public:globalcatalog::::deployment:{}-{}", spec.service, spec.region)},
      {"crn", crn},
      {"state", spec.state},
      {"type", "service_instance"},
      {"resource_id", catalog_id},
      {"dashboard_url", "https://cloud.orvane.com/services/" + PercentEncode(crn)},
      {"last_operation",
       {{"type", "create"},
        {"state", "succeeded"},
        {"async", false},
        {"description", "Completed create instance operation"}}},
      {"resource_aliases_url", url + "/resource_aliases"},
      {"resource_bindings_url", url + "/resource_bindings"},
      {"resource_keys_url", url + "/resource_keys"},
      {"migrated", false},
  };
}

void ServeInstances(FakeService& fake, const std::vector<CatalogEntry>& entries) {
  nlohmann::ordered_json resources = nlohmann::ordered_json::array();
  // Every catalog resource carries the same name, so only its id tells the entries apart.
  for (const auto& entry : entries)
    resources.push_back({{"id", entry.id},
                         {"name", "quarnline-svcs"},
                         {"kind", "service"},
                         {"active", true},
                         {"url", "https://globalcatalog.cloud.orvane.com/api/v1/" + entry.id}});
  // The route matches the exact query text, so a client that encodes the query differently misses
  // it.
  fake.On("GET", kCatalogPath)
      .Query(kCatalogQuery)
      .RespondJson({{"offset", 0},
                    {"limit", 50},
                    {"count", entries.size()},
                    {"resource_count", entries.size()},
                    {"resources", resources}});

  for (const auto& entry : entries) {
    // The controller answers an entry without instances with one empty page.
    const auto pages = entry.pages.empty() ? std::vector<std::vector<InstanceSpec>>(1) : entry.pages;
    std::string query = "resource_id=" + PercentEncode(entry.id);
    for (size_t page = 0; page < pages.size(); ++page) {
      nlohmann::ordered_json instances = nlohmann::ordered_json::array();
      for (const auto& spec : pages[page]) instances.push_back(InstanceJson(spec, entry.id));
      // The last page gets a null next_url, which ends the client's walk; an entry with a single
      // page has only that page.
      bool last = page + 1 == pages.size();
      std::string next = last ? "" : NextUrl(entry.id, page + 1);
      fake.On("GET", kInstancesPath)
          .Query(query)
          .RespondJson({{"rows_count", instances.size()},
                        {"next_url", last ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(next)},
                        {"resources", instances}});
      // The next route must match the query inside next_url. For page 1 of cat-1, the query
      // becomes resource_id=cat-1&start=<8 hex digits>&limit=2.
      if (!last) query = next.substr(next.find('?') + 1);
    }
  }
}

}  // namespace testsupport
