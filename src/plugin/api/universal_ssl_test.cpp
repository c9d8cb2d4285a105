/*
 * Tests that the universal SSL calls decode the flag and send it as a JSON boolean.
 */
#include <gtest/gtest.h>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {
namespace {

using testing::kCRN;
// The zone "z/1" appears here already encoded, as the calls must produce it.
const std::string kUniversal = std::string("/v1/") + kCRN + "/zones/z%2F1/ssl/universal/settings";

class UniversalSSLTest : public testing::ClientFixture {};

TEST_F(UniversalSSLTest, ReadsAndSetsTheFlagAsAJsonBoolean) {
  fake.On("GET", kUniversal).RespondJson({{"success", true}, {"result", {{"enabled", true}}}});
  fake.On("PATCH", kUniversal).RespondJson({{"success", true}, {"result", {{"enabled", false}}}});

  EXPECT_EQ(Client().UniversalSSLSettingsShow(kCRN, "z/1").Result.Enabled, true);
  EXPECT_EQ(Client().UniversalSSLSettingsUpdate(kCRN, "z/1", false).Result.Enabled, false);
  // The last recorded request is the PATCH, so this checks its exact body.
  EXPECT_EQ(fake.Requests().back().body, R"({"enabled":false})");
}

}  // namespace
}  // namespace quarn::api
