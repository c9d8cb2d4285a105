/*
 * Checks the discovery fakes from the client's side. Discover walks the catalog and each entry's
 * pages by following next_url. The tests compare the instances seen, and the request targets the
 * fake recorded, with what ServeInstances registered. A second test pins the member order of an
 * instance record and checks its CRN with the SDK's parser.
 */
#include "tests/support/instance_discovery.hpp"

#include <gtest/gtest.h>

#include "sdk/skyvar/crn/crn.hpp"
#include "tests/support/http_request.hpp"
#include "tests/support/iam_service.hpp"

namespace testsupport {
namespace {

// Parses as ordered_json so the member order from the fake survives. A non-200 reply is reported
// together with its target and body.
nlohmann::ordered_json GetJson(const FakeService& fake, const std::string& target) {
  HttpReply reply = SendHttp({"GET", fake.BaseUrl() + target});
  EXPECT_EQ(reply.status, 200) << target << ": " << reply.body;
  return nlohmann::ordered_json::parse(reply.body);
}

// Walks the catalog and the controller's pages as a client would, returning
// "<catalog id>/<instance name>" in the order received.
std::vector<std::string> Discover(const FakeService& fake) {
  std::vector<std::string> seen;
  const auto catalog = GetJson(fake, std::string(kCatalogPath) + "?" + kCatalogQuery);
  // Entries are walked in catalog order, which ServeInstances keeps from its input.
  for (const auto& entry : catalog["resources"]) {
    const std::string id = entry["id"];
    std::string target = std::string(kInstancesPath) + "?resource_id=" + PercentEncode(id);
    for (;;) {
      auto page = GetJson(fake, target);
      // rows_count must agree with the number of records on the page.
      EXPECT_EQ(page["rows_count"], page["resources"].size());
      for (const auto& instance : page["resources"])
        seen.push_back(id + "/" + instance["name"].get<std::string>());
      if (page["next_url"].is_null()) break;
      // next_url is a path with its query and is used as is against the fake's base URL.
      target = page["next_url"];
    }
  }
  return seen;
}

TEST(ServeInstances, CatalogThenEachEntrysPagesInOrder) {
  FakeService fake;
  // cat/2 has a slash to exercise percent-encoding and also lists instances of other services.
  // cat-3 has no pages, so it gets one empty page.
  ServeInstances(fake,
                 {{"cat-1", {{{"alpha"}, {"beta"}}, {{"gamma"}}}},
                  {"cat/2", {{{"delta"}, {"db", "databases-for-x"}}, {{"epsilon", "quarnline-svcs-dev"}}}},
                  {"cat-3", {}}});

  EXPECT_EQ(Discover(fake), (std::vector<std::string>{"cat-1/alpha", "cat-1/beta", "cat-1/gamma",
                                                      "cat/2/delta", "cat/2/db", "cat/2/epsilon"}));
  std::vector<std::string> targets;
  for (const auto& r : fake.Requests()) targets.push_back(r.target);
  // One catalog request plus 2 + 2 + 1 page requests: index 0 is the catalog, 1 and 2 are cat-1, 3
  // and 4 are cat/2, and 5 is cat-3.
  ASSERT_EQ(targets.size(), 6u);
  EXPECT_EQ(targets[0], "/api/v1?include=%2A&q=quarnline-svcs");
  EXPECT_EQ(targets[1], "/v1/resource_instances?resource_id=cat-1");
  // The slash in the id arrives encoded as %2F.
  EXPECT_EQ(targets[3], "/v1/resource_instances?resource_id=cat%2F2");
  EXPECT_EQ(targets[5], "/v1/resource_instances?resource_id=cat-3");
  // The second page comes from next_url: the same path, a query of its own.
  EXPECT_EQ(targets[2].rfind("/v1/resource_instances?resource_id=cat-1&", 0), 0u) << targets[2];
  EXPECT_NE(targets[2], targets[1]);
}

TEST(InstanceJson, HasEveryInstanceMemberInOrderWithAParsableCrn) {
  // The empty guid makes the id derive from the name.
  InstanceSpec spec{"web-prod", "quarnline-svcs-ci", "us-south", "inactive", ""};
  auto json = InstanceJson(spec, "cat-1");
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id",
                                            "guid",
                                            "url",
                                            "created_at",
                                            "updated_at",
                                            "deleted_at",
                                            "name",
                                            "region_id",
                                            "account_id",
                                            "resource_plan_id",
                                            "resource_group_id",
                                            "resource_group_crn",
                                            "target_crn",
                                            "crn",
                                            "state",
                                            "type",
                                            "resource_id",
                                            "dashboard_url",
                                            "last_operation",
                                            "resource_aliases_url",
                                            "resource_bindings_url",
                                            "resource_keys_url",
                                            "migrated"}));
  // Parsing with the SDK and printing the result back must reproduce InstanceCrn exactly.
  sdk::crn::CRN crn = sdk::crn::Parse(json["crn"]);
  EXPECT_EQ(crn.ServiceName, "quarnline-svcs-ci");
  EXPECT_EQ(crn.Region, "us-south");
  EXPECT_EQ(crn.ServiceInstance, json["guid"]);
  EXPECT_EQ(crn.String(), InstanceCrn(spec));
  EXPECT_EQ(json["name"], "web-prod");
  EXPECT_EQ(json["region_id"], "us-south");
  EXPECT_EQ(json["state"], "inactive");
  EXPECT_EQ(json["resource_id"], "cat-1");
  EXPECT_EQ(json["account_id"], kAccountId);

  // Ids are stable per name and differ between names; a given guid wins.
  EXPECT_EQ(InstanceJson({"web-prod"}, "c")["guid"], InstanceJson({"web-prod"}, "d")["guid"]);
  EXPECT_NE(InstanceJson({"web-prod"}, "c")["guid"], InstanceJson({"web-test"}, "c")["guid"]);
  EXPECT_EQ(InstanceJson({"x", "quarnline-svcs", "global", "active", "fixed-guid"}, "c")["guid"],
            "fixed-guid");
}

}  // namespace
}  // namespace testsupport
