/*
 * Tests that routing calls encode the feature as one segment, keep analytics segments nested, and
 * send the mode as the patch body.
 */
#include <gtest/gtest.h>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {
namespace {

using testing::kCRN;
// Ends in a slash, so each case appends only its feature or segment.
const std::string kRouting = std::string("/v1/") + kCRN + "/zones/z1/routing/";

class RoutingClientTest : public testing::ClientFixture {};

TEST_F(RoutingClientTest, FeatureIsOneSegmentWhileTheAnalyticsSegmentKeepsItsSlash) {
  // The "%2F.." form proves the slash in the feature was encoded.
  fake.On("GET", kRouting + "smart_routing%2F..").RespondJson({{"result", {{"id", "smart_routing"}}}});
  fake.On("GET", kRouting + "latency/colos").RespondJson({{"result", {{"type", "FeatureCollection"}}}});
  fake.On("GET", kRouting + "latency").RespondJson({{"result", {{"bins", 3}}}});

  Client().RoutingShow(kCRN, "z1", "smart_routing/..");
  EXPECT_EQ(Client().RoutingAnalyticsColos(kCRN, "z1", "latency/colos").Result.Type, "FeatureCollection");
  EXPECT_EQ(Client().RoutingAnalytics(kCRN, "z1", "latency").Result.Bins, 3);
}

TEST_F(RoutingClientTest, UpdateSendsTheModeAsValue) {
  fake.On("PATCH", kRouting + "tiered_caching")
      .RespondJson({{"result", {{"id", "tiered_caching"}, {"value", "off"}}}});

  auto answer = Client().RoutingUpdate(kCRN, "z1", "tiered_caching", "off");

  // The body is compact JSON with the key "value", as the fake recorded it.
  EXPECT_EQ(fake.Requests().back().body, R"({"value":"off"})");
  EXPECT_EQ(answer.Result.Value, "off");
}

}  // namespace
}  // namespace quarn::api
