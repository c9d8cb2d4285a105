#include <gtest/gtest.h>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {
namespace {

using testing::kCRN;

class OverviewTest : public testing::ClientFixture {};

// The overview is the one zone operation under "/v2": a "/v1" before it
// would address a path the service does not have.
TEST_F(OverviewTest, GetsTheV2PathAndDecodesTheEnvelope) {
  fake.On("GET", std::string("/v2/") + kCRN + "/zones/z%2F1/overview")
      .Query("")
      .RespondJson({{"success", true},
                    {"errors", nlohmann::ordered_json::array()},
                    {"messages", nlohmann::ordered_json::array()},
                    {"result",
                     {{"zone", {{"status", "active"}, {"name", "example.com"}, {"paused", true}}},
                      {"dns_record", {{"count", 7}}},
                      {"routing", {{"smart_routing", "on"}}}}}});

  models::OverviewResponseV2 answer = Client().OverviewV2(kCRN, "z/1");

  EXPECT_TRUE(answer.Success);
  EXPECT_EQ(answer.Result.Zone.Name, "example.com");
  EXPECT_TRUE(answer.Result.Zone.Paused);
  EXPECT_EQ(answer.Result.DnsRecord.Count, 7);
  ASSERT_TRUE(answer.Result.Routing.has_value());
  EXPECT_EQ(answer.Result.Routing->SmartRouting, "on");
  EXPECT_FALSE(answer.Result.ServiceMaintenance.has_value());
}

}  // namespace
}  // namespace quarn::api
