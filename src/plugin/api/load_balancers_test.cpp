/*
 * Tests the load balancer, pool and monitor calls of QuarnClient against a fake server. One table
 * checks that each plain operation uses its HTTP method, path and body with user ids kept as a
 * single path segment; others check how create, show, update and list complete a load balancer's
 * AvailablePools text from per-pool health queries, that a list asks each distinct pool once with
 * all queries in flight together, and that the events query carries only the filters given.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"
#include "tests/support/arrival_latch.hpp"

namespace quarn::api::load_balancers_test {
namespace {

using testsupport::FieldMap;
using testsupport::PercentEncode;

using testing::kCRN;
// The paths the client is expected to build for kCRN, with zone z1 for load balancers.
const std::string kInstance = std::string("/v1/") + kCRN;
const std::string kGlbs = kInstance + "/zones/z1/load_balancers";
const std::string kPools = kInstance + "/load_balancers/pools";
const std::string kMonitors = kInstance + "/load_balancers/monitors";

// The answer envelope the server returns, with `result` holding the payload.
nlohmann::ordered_json Answer(const nlohmann::ordered_json& result) {
  return {{"success", true}, {"errors", nlohmann::ordered_json::array()}, {"result", result}};
}

// A pool show answer; its healthy flag is what GetPoolHealthyStatus reads.
nlohmann::ordered_json Pool(bool healthy) {
  return Answer({{"id", "p"}, {"name", "p"}, {"healthy", healthy}});
}

class LoadBalancersTest : public testing::ClientFixture {};

TEST_F(LoadBalancersTest, OperationsUseTheirMethodPathAndBodyWithIdsAsOneSegment) {
  const std::string body = "{ \"name\" :\"x\" }";
  // Placed raw, this id would add a .. segment and start a query at ?; the expected paths hold it
  // percent-encoded as one segment, and zone z/1 likewise.
  const std::string id = "a/../b?c";
  const std::string seg = "/" + PercentEncode(id);
  struct Case {
    const char* method;
    std::string path;
    std::function<void(QuarnClient&)> call;
    std::string wantBody;
  };
  const Case cases[] = {
      {"POST", kPools, [&](QuarnClient& c) { c.GlbPoolCreate(kCRN, body); }, body},
      {"GET", kPools, [&](QuarnClient& c) { c.GlbPoolList(kCRN); }, ""},
      {"GET", kPools + seg, [&](QuarnClient& c) { c.GlbPoolShow(kCRN, id); }, ""},
      {"PUT", kPools + seg, [&](QuarnClient& c) { c.GlbPoolUpdate(kCRN, id, body); }, body},
      {"DELETE", kPools + seg, [&](QuarnClient& c) { c.GlbPoolDelete(kCRN, id); }, ""},
      {"POST", kMonitors, [&](QuarnClient& c) { c.GlbMonitorCreate(kCRN, body); }, body},
      {"GET", kMonitors, [&](QuarnClient& c) { c.GlbMonitorList(kCRN); }, ""},
      {"GET", kMonitors + seg, [&](QuarnClient& c) { c.GlbMonitorShow(kCRN, id); }, ""},
      {"PUT", kMonitors + seg, [&](QuarnClient& c) { c.GlbMonitorUpdate(kCRN, id, body); }, body},
      {"DELETE", kMonitors + seg, [&](QuarnClient& c) { c.GlbMonitorDelete(kCRN, id); }, ""},
      {"DELETE", kInstance + "/zones/" + PercentEncode("z/1") + "/load_balancers" + seg,
       [&](QuarnClient& c) { c.GlbDelete(kCRN, "z/1", id); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    fake.On(c.method, c.path).RespondJson(Answer(nullptr));

    c.call(Client());

    // Exactly one request per case proves the call neither retried nor touched another route.
    auto sent = fake.Requests(c.method, c.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.wantBody);
  }
}

// The load balancer names A as fallback, A and B as defaults and B and C for a region, so three
// distinct pools are asked: A healthy, B down, C failing with 404.
TEST_F(LoadBalancersTest, CreateShowAndUpdateCountTheHealthyPoolsOfTheirLoadBalancer) {
  const nlohmann::ordered_json lb = {{"id", "lb1"},
                                     {"fallback_pool", "A"},
                                     {"default_pools", {"A", "B"}},
                                     {"region_pools", {{"WNAM", {"B", "C"}}}}};
  const std::string body = R"({"name":"www"})";
  struct Case {
    const char* method;
    std::string path;
    std::function<models::LoadBalancerResponse(QuarnClient&, QuarnClient::UnknownPools&)> call;
  };
  const Case cases[] = {
      {"POST", kGlbs, [&](QuarnClient& c, auto& unknown) { return c.GlbCreate(kCRN, "z1", body, unknown); }},
      {"GET", kGlbs + "/lb1",
       [&](QuarnClient& c, auto& unknown) { return c.GlbShow(kCRN, "z1", "lb1", unknown); }},
      {"PUT", kGlbs + "/lb1",
       [&](QuarnClient& c, auto& unknown) { return c.GlbUpdate(kCRN, "z1", "lb1", body, unknown); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    fake.On(c.method, c.path).RespondJson(Answer(lb));
    fake.On("GET", kPools + "/A").RespondJson(Pool(true));
    fake.On("GET", kPools + "/B").RespondJson(Pool(false));
    // A 404 is not 429 or 503, so RetryWait gives nothing and C is asked once; its error text
    // becomes the unknown entry's Error.
    fake.On("GET", kPools + "/C").Respond(404, R"({"success":false})");

    QuarnClient::UnknownPools unknown;
    auto answer = c.call(Client(), unknown);

    EXPECT_EQ(answer.Result.ID, "lb1");
    // C could not be read: it counts, as neither healthy nor down.
    EXPECT_EQ(answer.Result.AvailablePools, "1/3 (1 unknown)");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].ID, "C");
    EXPECT_EQ(unknown[0].Error,
              R"(Error response from server. Status code: 404; message: {"success":false})");
  }
}

// lb1 holds A and B, both healthy: 2/2. lb2 holds B and C, and C answers unhealthy rather than
// failing: 1/2 with no unknown pool.
TEST_F(LoadBalancersTest, AListQueriesEachDistinctPoolOnceAllInFlightTogether) {
  // Two load balancers share B; the second has no fallback pool, which is no pool.
  const nlohmann::ordered_json list = {
      {{"id", "lb1"}, {"fallback_pool", "A"}, {"default_pools", {"A", "B"}}},
      {{"id", "lb2"},
       {"fallback_pool", ""},
       {"default_pools", {"B", "C"}},
       {"region_pools", {{"EU", {"C"}}}}},
  };
  fake.On("GET", kGlbs).RespondJson(Answer(list));
  // Each handler waits at a latch of three; a handler whose wait fails records a failure, so the
  // queries must be in flight at once rather than one after another.
  auto latch = std::make_shared<testsupport::ArrivalLatch>(3);
  for (const std::string id : {"A", "B", "C"}) {
    fake.On("GET", kPools + "/" + id).RespondWith([this, latch, id](const auto&) {
      if (!latch->ArriveAndWait()) fake.Fail("pool " + id + " was answered before all pools were asked for");
      return testsupport::Response::Json(Pool(id != "C"));
    });
  }

  QuarnClient::UnknownPools unknown;
  auto answer = Client().GlbList(kCRN, "z1", unknown);

  EXPECT_TRUE(unknown.empty());
  ASSERT_EQ(answer.Result.size(), 2u);
  EXPECT_EQ(answer.Result.Items->at(0).AvailablePools, "2/2");
  EXPECT_EQ(answer.Result.Items->at(1).AvailablePools, "1/2");
  // A multiset keeps repeats, so a pool queried twice would fail the comparison.
  std::multiset<std::string> asked;
  for (const auto& r : fake.Requests())
    if (r.path.starts_with(kPools)) asked.insert(r.path);
  EXPECT_EQ(asked, (std::multiset<std::string>{kPools + "/A", kPools + "/B", kPools + "/C"}));
}

// The same unknown list is reused: GlbList clears it before filling, so the empty list's call
// leaves it empty.
TEST_F(LoadBalancersTest, AFailedListQueriesNoPoolAndAnEmptyOneNeedsNone) {
  QuarnClient::UnknownPools unknown;
  fake.On("GET", kGlbs).Respond(500, "down");
  // The list fails before any pool is known, so no pool query follows.
  EXPECT_THROW(Client().GlbList(kCRN, "z1", unknown), sdk::rest::ErrorResponse);

  fake.On("GET", kGlbs).RespondJson(Answer(nlohmann::ordered_json::array()));
  EXPECT_TRUE(Client().GlbList(kCRN, "z1", unknown).Result.empty());
  EXPECT_TRUE(unknown.empty());
  // Two requests, both list calls: neither the failed nor the empty list asked for a pool.
  EXPECT_EQ(fake.Requests().size(), 2u) << fake.Describe();
}

// GlbEventsGet adds a query value only for a non-empty filter, so "none" sends no query at all.
TEST_F(LoadBalancersTest, EventsSendOnlyTheFiltersGiven) {
  const std::string events = kInstance + "/load_balancers/events";
  struct Case {
    const char* name;
    std::vector<std::string> filters;  // since, until, origin, pool, origin healthy, pool healthy
    std::string query;
  };
  const Case cases[] = {
      {"none", {"", "", "", "", "", ""}, ""},
      {"pool health only", {"", "", "", "", "", "false"}, "pool_healthy=false"},
      {"all",
       {"2018-11-25T16:00:00Z", "2018-11-27T16:00:00Z", "web 1", "us&eu", "true", "false"},
       "since=2018-11-25T16%3A00%3A00Z&until=2018-11-27T16%3A00%3A00Z&origin_name=web+1&pool_name=us%26eu&"
       "origin_healthy=true&pool_healthy=false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.On("GET", events).RespondJson({{"success", true}, {"result", nlohmann::ordered_json::array()}});
    const auto& f = c.filters;

    auto answer = Client().GlbEventsGet(kCRN, f[0], f[1], f[2], f[3], f[4], f[5]);

    EXPECT_TRUE(answer.Success);
    auto sent = fake.Requests("GET", events);
    ASSERT_FALSE(sent.empty());
    // Comparing decoded fields checks values and keys rather than the exact encoded text.
    EXPECT_EQ(sent.back().Params(), testsupport::DecodeFields(c.query));
  }
}

}  // namespace
}  // namespace quarn::api::load_balancers_test
