/*
 * Tests the range app calls against a fake service. Each case registers an answer for a method and
 * path, runs one client call, then checks the decoded result and the single request the fake
 * recorded. The analytics test checks which endpoint the bytime flag selects and which query
 * values are sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api::range_apps_test {
namespace {

using testsupport::PercentEncode;

using testing::kCRN;
const std::string kZone = std::string("/v1/") + kCRN + "/zones/z1";
const std::string kApps = kZone + "/range/apps";

// One app as the fake returns it; the tests read back its origin_direct list to prove the answer
// was decoded.
const nlohmann::ordered_json kApp = {{"id", "a1"},
                                     {"protocol", "tcp/22"},
                                     {"dns", {{"type", "CNAME"}, {"name", "ssh.example.com"}}},
                                     {"origin_direct", {"tcp://192.0.2.1:22"}}};

class RangeAppsTest : public testing::ClientFixture {};

TEST_F(RangeAppsTest, OperationsUseTheirMethodPathAndBody) {
  // This ID holds "../", "/" and "?", so it must arrive encoded as one segment; left raw, it would
  // reach a DNS record path or start a query.
  const std::string tricky = "../dns_records/R1?x";
  const std::string one = kApps + "/" + PercentEncode(tricky);
  const std::string body = "{ \"protocol\" : \"tcp/22\" }";
  struct Case {
    const char* method;
    std::string path;
    std::function<models::RangeResponse(QuarnClient&)> call;
    std::string wantBody;
  };
  // Create has no app ID and goes to the collection; update and show share the encoded single-app
  // path, and only the two writes carry a body.
  const Case cases[] = {
      {"POST", kApps, [&](QuarnClient& c) { return c.RangeCreate(kCRN, "z1", body); }, body},
      {"PUT", one, [&](QuarnClient& c) { return c.RangeUpdate(kCRN, "z1", tricky, body); }, body},
      {"GET", one, [&](QuarnClient& c) { return c.RangeShow(kCRN, "z1", tricky); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    fake.On(c.method, c.path).RespondJson({{"success", true}, {"result", kApp}});

    auto answer = c.call(Client());

    EXPECT_EQ(answer.Result.OriginDirect, std::vector<std::string>{"tcp://192.0.2.1:22"});
    auto sent = fake.Requests(c.method, c.path);
    // Exactly one request per case, so any retry or extra call fails here.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.wantBody);
  }

  // The list answer holds an array plus paging info, which are read into Result and ResultInfo.
  fake.On("GET", kApps)
      .RespondJson({{"success", true}, {"result", {kApp}}, {"result_info", {{"page", 1}, {"count", 1}}}});
  auto list = Client().RangeList(kCRN, "z1");
  EXPECT_EQ(list.Result.size(), 1u);
  EXPECT_EQ(list.ResultInfo.Count, 1);
}

TEST_F(RangeAppsTest, DeleteDoesNotReadTheAnswer) {
  // One delete gets 200 with an empty body, which must pass; the other gets 404, which must throw.
  fake.On("DELETE", kApps + "/a1").Respond(200, "");
  fake.On("DELETE", kApps + "/a2").Respond(404, "gone");

  Client().RangeDelete(kCRN, "z1", "a1");
  EXPECT_THROW(Client().RangeDelete(kCRN, "z1", "a2"), sdk::rest::ErrorResponse);
}

TEST_F(RangeAppsTest, AnalyticsPathAndQueryFollowTheByTimeFlag) {
  struct Case {
    const char* name;
    bool bytime;
    std::vector<std::string> texts;  // metrics, dimensions, filters, sort, since, until, time_delta
    std::string path;
    std::string query;
  };
  const std::string summary = kZone + "/range/analytics/events/summary";
  const std::string bytime = kZone + "/range/analytics/events/bytime";
  // Empty texts send no query at all, and time_delta is sent only when bytime is true.
  const Case cases[] = {
      {"summary without anything", false, {"", "", "", "", "", "", ""}, summary, ""},
      {"by time without anything", true, {"", "", "", "", "", "", ""}, bytime, ""},
      {"a resolution is not sent with the summary",
       false,
       {"count", "", "", "", "", "", "hour"},
       summary,
       "metrics=count"},
      {"every value as typed, encoded",
       true,
       {"count,bytesIngress", "event", "event==connect AND coloName!=SFO", "+count,-bytesIngress",
        "2024-01-01T00:00:00+01:00", "2024-01-02T00:00:00Z", "dekaminute"},
       bytime,
       "dimensions=event&filters=event%3D%3Dconnect+AND+coloName%21%3DSFO&metrics=count%2CbytesIngress&"
       "since=2024-01-01T00%3A00%3A00%2B01%3A00&sort=%2Bcount%2C-bytesIngress&time_delta=dekaminute&"
       "until=2024-01-02T00%3A00%3A00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case's expected query is set on the fake along with its path.
    fake.On("GET", c.path).Query(c.query).RespondJson({{"success", true}, {"result", {{"rows", 0}}}});
    const auto& t = c.texts;
    Client().RangeAnalytics(kCRN, "z1", t[0], t[1], t[2], t[3], t[4], t[5], c.bytime, t[6]);
  }
  // The last request comes from the fullest case; sort and since must decode exactly as typed, so
  // their '+' was encoded rather than sent as a space.
  auto last = fake.Requests().back().Params();
  EXPECT_EQ(last.find("sort")->second, "+count,-bytesIngress");
  EXPECT_EQ(last.find("since")->second, "2024-01-01T00:00:00+01:00");
}

}  // namespace
}  // namespace quarn::api::range_apps_test
