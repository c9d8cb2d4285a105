/*
 * Decodes one resource controller page from text and checks the decoded fields, that each instance
 * survives a write-read-write round trip unchanged, and the table Show prints.
 */
#include "plugin/models/instance.hpp"

#include <gtest/gtest.h>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// The first resource has an unknown "extra" member, a fractional-second time and an object
// last_operation; the second has an empty crn text.
constexpr const char* kPage = R"({
  "rows_count": 2,
  "next_url": "/v2/resource_instances?start=abc",
  "resources": [
    {"id": "crn:v1:skyvar:public:quarnline:global:a/111:inst-1::", "guid": "g1", "name": "first",
     "region_id": "global", "state": "active", "created_at": "2019-01-01T00:00:00.1Z",
     "crn": "crn:v1:skyvar:public:quarnline:global:a/111:inst-1::",
     "last_operation": {"type": "create", "async": false}, "migrated": true, "extra": [1]},
    {"name": "second", "region_id": "us-south", "state": "inactive", "crn": ""}
  ]
})";

TEST(InstanceTest, ReadsAControllerPage) {
  auto page = Decode<InstancesResponse>(kPage);
  EXPECT_EQ(page.RowsCount, 2);
  EXPECT_EQ(page.NextUrl, "/v2/resource_instances?start=abc");
  ASSERT_EQ(page.Resources.size(), 2u);
  const auto& first = *page.Resources.begin();
  // The service name is read out of the parsed crn text.
  EXPECT_EQ(first.Crn.ServiceName, "quarnline");
  EXPECT_EQ(first.CreatedAt, "2019-01-01T00:00:00.1Z");  // kept as the text received
  EXPECT_EQ(first.LastOperation["type"], "create");
  EXPECT_TRUE(first.Migrated);
}

TEST(InstanceTest, ACachedInstanceReadsBackTheSame) {
  auto page = Decode<InstancesResponse>(kPage);
  // Writing, reading back and writing again must give identical JSON, so a cached instance loses
  // nothing.
  for (const auto& i : page.Resources) EXPECT_EQ(ToJSON(FromJSON<Instance>(ToJSON(i))), ToJSON(i));
  auto j = ToJSON(*page.Resources.begin());
  EXPECT_EQ(j["crn"], "crn:v1:skyvar:public:quarnline:global:a/111:inst-1::");
  EXPECT_EQ(j.size(), 23u);  // every member, the unknown "extra" not among them
}

TEST(InstanceTest, ListsNameLocationStateAndServiceName) {
  auto page = Decode<InstancesResponse>(kPage);
  EXPECT_EQ(Shown(page.Resources),
            "Name     Location   State      Service Name   \n"
            "first    global     active     quarnline   \n"
            "second   us-south   inactive      \n");
  // An empty list still prints the header row, each column as wide as its header plus three
  // spaces.
  EXPECT_EQ(Shown(Instances{}), "Name   Location   State   Service Name   \n");
}

}  // namespace
}  // namespace quarn::models
