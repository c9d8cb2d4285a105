/*
 * Checks the two analytics requests against a fake service: which query parameters each sends for
 * empty and for given arguments, and that the decoded result comes back to the caller.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api::analytics_test {
namespace {

using testsupport::PercentEncode;

using testing::kCRN;
// The zone path as the client must send it, with the ID "z/1" percent-encoded so its slash stays
// inside one path segment.
const std::string kZone = std::string("/v1/") + kCRN + "/zones/" + PercentEncode("z/1");

class AnalyticsTest : public testing::ClientFixture {};

TEST_F(AnalyticsTest, DnsAnalyticsSendsTheMetricAndTheValuesGiven) {
  const std::string path = kZone + "/dns_analytics/report/bytime";
  fake.On("GET", path)
      .Query("metrics=queryCount")
      .RespondJson({{"success", true}, {"result", {{"rows", 3}}}});
  // The parameters here are listed in name order, not the order the client adds them, and the
  // colons of the time are percent-encoded; the first call's empty arguments add nothing beyond
  // the metric.
  fake.On("GET", path)
      .Query("dimensions=queryType&metrics=queryCount&since=2024-01-01T00%3A00%3A00Z&until=u")
      .RespondJson({{"success", true}, {"result", {{"rows", 4}}}});

  EXPECT_EQ(Client().DnsAnalyticsGet(kCRN, "z/1", "", "", "").Result.Rows, 3);
  EXPECT_EQ(Client().DnsAnalyticsGet(kCRN, "z/1", "2024-01-01T00:00:00Z", "u", "queryType").Result.Rows, 4);
}

TEST_F(AnalyticsTest, ZoneAnalyticsSendsSinceInMinutes) {
  const std::string path = kZone + "/analytics/dashboard";
  fake.On("GET", path).Query("").RespondJson({{"success", true}, {"result", {{"timeseries", nullptr}}}});
  fake.On("GET", path)
      .Query("since=-1440&until=0")
      .RespondJson({{"success", true}, {"result", {{"timeseries", {{{"since", "s"}}}}}}});

  // A since of 0 must send an empty query, and the null timeseries decodes to an absent list.
  EXPECT_FALSE(Client().ZoneAnalyticsGet(kCRN, "z/1", 0).Result.Timeseries.Items.has_value());
  auto answer = Client().ZoneAnalyticsGet(kCRN, "z/1", -1440);
  ASSERT_EQ(answer.Result.Timeseries.size(), 1u);
  EXPECT_EQ(answer.Result.Timeseries.begin()->Since, "s");
}

}  // namespace
}  // namespace quarn::api::analytics_test
