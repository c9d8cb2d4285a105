/*
 * Tests the rate limit calls against a fake service that records each request: rule operations
 * with encoded zone and rule IDs, a paged list, and analytics queries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api::rate_limits_test {
namespace {

using testsupport::FieldMap;
using testsupport::PercentEncode;

using testing::kCRN;
// The zone ID "z/1" holds a slash, so every expected path carries it encoded as one segment.
const std::string kZone = std::string("/v1/") + kCRN + "/zones/" + PercentEncode("z/1");
const std::string kRules = kZone + "/rate_limits";

class RateLimitsTest : public testing::ClientFixture {};

TEST_F(RateLimitsTest, RuleOperationsUseTheirMethodPathAndBody) {
  // Zone and rule ids each stay one path segment.
  const std::string one = kRules + "/" + PercentEncode("../r 1");
  const std::string body = "{ \"threshold\": 60 }";
  struct Case {
    const char* method;
    std::string path;
    std::function<models::RatelimitRuleResponse(QuarnClient&)> call;
    std::string wantBody;
  };
  const Case cases[] = {
      {"POST", kRules, [&](QuarnClient& c) { return c.RatelimitRuleCreate(kCRN, "z/1", body); }, body},
      {"PUT", one, [&](QuarnClient& c) { return c.RatelimitRuleUpdate(kCRN, "z/1", "../r 1", body); }, body},
      {"GET", one, [&](QuarnClient& c) { return c.RatelimitRuleShow(kCRN, "z/1", "../r 1"); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // The same answer serves each case; its ID and period must be decoded from it.
    fake.On(c.method, c.path).RespondJson({{"success", true}, {"result", {{"id", "r1"}, {"period", 60}}}});

    auto answer = c.call(Client());

    EXPECT_EQ(answer.Result.ID, "r1");
    EXPECT_EQ(answer.Result.Period, 60);
    auto sent = fake.Requests(c.method, c.path);
    ASSERT_EQ(sent.size(), 1u);
    // Show sends no body, while create and update send theirs unchanged.
    EXPECT_EQ(sent[0].body, c.wantBody);
  }

  // A body that is not JSON must not fail the delete, since the answer is never read.
  fake.On("DELETE", one).Respond(200, "not json");
  Client().RatelimitRuleDelete(kCRN, "z/1", "../r 1");
}

TEST_F(RateLimitsTest, ListAsksForOneNumberedPageOfAHundred) {
  // The list must ask for page 3 with the fixed page size of 100; result_info is read back through
  // TotalCount.
  fake.On("GET", kRules)
      .Query("page=3&per_page=100")
      .RespondJson({{"success", true},
                    {"result", {{{"id", "r1"}}}},
                    {"result_info", {{"page", 3}, {"per_page", 100}, {"count", 1}, {"total_count", 201}}}});

  auto answer = Client().RatelimitRuleList(kCRN, "z/1", 3);

  ASSERT_EQ(answer.Result.size(), 1u);
  EXPECT_EQ(answer.ResultInfo.TotalCount, 201);
}

TEST_F(RateLimitsTest, AnalyticsSendsOnlyTheValuesGiven) {
  const std::string path = kZone + "/rate_limit_analytics";
  struct Case {
    const char* name;
    std::string since, until;
    std::int64_t delta;
    // Holds exactly the parameters a case expects; any extra key fails the comparison.
    FieldMap want;
  } cases[] = {
      {"all",
       "2024-01-01T00:00:00Z",
       "2024-01-02T00:00:00Z",
       3600,
       {{"since", "2024-01-01T00:00:00Z"}, {"until", "2024-01-02T00:00:00Z"}, {"time_delta", "3600"}}},
      {"delta 0 left out", "s", "", 0, {{"since", "s"}}},
      {"a negative delta is sent", "", "", -1, {{"time_delta", "-1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The report is the whole answer, without an envelope.
    fake.On("GET", path).RespondJson({{"since", "x"}, {"time_delta", 60}, {"timeseries", nullptr}});

    auto report = Client().RateLimitAnalyticsGet(kCRN, "z/1", c.since, c.until, c.delta);

    EXPECT_EQ(report.Since, "x");
    EXPECT_EQ(report.TimeDela, 60);
    // The whole decoded query is compared, so a zero delta or an empty time that slipped in would
    // show up here.
    EXPECT_EQ(fake.Requests("GET", path).back().Params(), c.want);
  }
}

}  // namespace
}  // namespace quarn::api::rate_limits_test
