/*
 * Tests of the load balancer, pool, monitor and health-event models. Each test decodes a record
 * from JSON with Decode, then compares what it prints. Table views are read through Shown, a
 * terminal over string streams with colours off. JSON output is read through PrintedJSON, or
 * through ToJSON followed by Compact. The expected texts are exact, so column widths and the three
 * trailing blanks of each row are part of every check.
 */
#include "plugin/models/load_balancer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// Table-driven. In the first case, fallback A, defaults A and B, and region B and C give A, B, C:
// the first sighting of an id keeps its place and later repeats are dropped.
TEST(LoadBalancerTest, PoolIDsAreDistinctNonEmptyAndInFailoverOrder) {
  struct Case {
    const char* name;
    const char* json;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"fallback repeated in defaults and regions",
       R"({"fallback_pool":"A","default_pools":["A","B"],"region_pools":{"WNAM":["B","C"]}})",
       {"A", "B", "C"}},
      {"empty fallback is no pool", R"({"fallback_pool":"","default_pools":["A","B"]})", {"A", "B"}},
      {"pop pools are not consulted", R"({"fallback_pool":"A","pop_pools":{"LAX":["Z"]}})", {"A"}},
      {"nothing named", R"({})", {}},
  };
  for (const auto& c : cases) {
    // The case name labels a failure, so one bad case does not hide the others.
    EXPECT_EQ(Decode<LoadBalancer>(c.json).PoolIDs(), c.want) << c.name;
  }
}

// The region rows come out ENAM before WNAM although the JSON lists WNAM first, because
// RegionPools is a std::map and iterates in key order. A missing modified_on prints as N/A.
TEST(LoadBalancerTest, DetailViewShowsRegionRowsAndAvailablePools) {
  auto lb = Decode<LoadBalancer>(
      R"({"id":"lb1","created_on":"2018-11-02T09:41:26Z","name":"www.example.com","ttl":60,
      "fallback_pool":"A","default_pools":["A","B"],"region_pools":{"WNAM":["B","C"],"ENAM":["A"]},
      "proxied":true,"enabled":true,"session_affinity":"cookie"})");
  // The service never sends AvailablePools, so the test sets it the way the client would.
  lb.AvailablePools = "2/3";
  EXPECT_EQ(Shown(lb),
            "                      \n"
            "ID                 lb1   \n"
            "Name               www.example.com   \n"
            "Created On         2018-11-02 09:41:26 +0000 UTC   \n"
            "Modified On        N/A   \n"
            "Description           \n"
            "Proxied            true   \n"
            "TTL                60   \n"
            "Fallback Pool      A   \n"
            "Default Pools      A, B   \n"
            "Region Pools       \n"
            "    ENAM           A   \n"
            "    WNAM           B, C   \n"
            "Session Affinity   cookie   \n"
            "Available Pools    2/3   \n");

  auto bare = Decode<LoadBalancer>(R"({"id":"lb2"})");
  // With no region pools, the Region Pools heading row is still printed and is followed straight
  // by Session Affinity.
  EXPECT_NE(Shown(bare).find("Region Pools       \nSession Affinity"), std::string::npos) << Shown(bare);
}

TEST(LoadBalancerTest, JsonLeavesOutEmptyMembersButKeepsEnabledAndAvailablePools) {
  // proxied false and the empty default_pools are left out by kOmitEmpty. Enabled and
  // AvailablePools have no omission flag, so they appear even though they are false and a
  // client-only field.
  auto lb = Decode<LoadBalancer>(R"({"id":"lb1","name":"n","proxied":false,"default_pools":[]})");
  lb.AvailablePools = "0/0";
  EXPECT_EQ(PrintedJSON(lb),
            "{\n"
            "    \"id\": \"lb1\",\n"
            "    \"name\": \"n\",\n"
            "    \"enabled\": false,\n"
            "    \"AvailablePools\": \"0/0\"\n"
            "}");
  LoadBalancers list(std::vector<LoadBalancer>{lb});
  // In the list view, a zero TTL and false flags still fill their columns.
  EXPECT_EQ(Shown(list),
            "ID    Name   Available Pools   TTL   Proxied   Enabled   \n"
            "lb1   n      0/0               0     false     false   \n");
}

// A weight of 1 prints as 1 and a weight of 0.25 as 0.25, with no padding zeros. An empty failure
// reason still gets its row, and each origin block ends with a blank row.
TEST(LoadBalancerPoolTest, DetailViewListsOriginsWithShortestWeights) {
  auto pool = Decode<LoadBalancerPool>(
      R"({"id":"p1","name":"us-pool","enabled":true,"minimum_origins":1,"monitor":"m1","healthy":true,
      "origins":[{"name":"a","address":"192.0.2.1","enabled":true,"weight":1,"healthy":true},
                 {"name":"b","address":"192.0.2.2","enabled":false,"weight":0.25,"healthy":false,
                  "failure_reason":"timeout"}],
      "notification_email":"ops@example.com","check_regions":["WNAM","ENAM"]})");
  EXPECT_EQ(Shown(pool),
            "                        \n"
            "ID                   p1   \n"
            "Name                 us-pool   \n"
            "Created On           N/A   \n"
            "Modified On          N/A   \n"
            "Description             \n"
            "Enabled              true   \n"
            "Minimum Origins      1   \n"
            "Monitor              m1   \n"
            "Healthy Status       true   \n"
            "Origins              \n"
            "    Name             a   \n"
            "    Address          192.0.2.1   \n"
            "    Enabled          true   \n"
            "    Weight           1   \n"
            "    Healthy Status   true   \n"
            "    Failure Reason      \n"
            "                        \n"
            "    Name             b   \n"
            "    Address          192.0.2.2   \n"
            "    Enabled          false   \n"
            "    Weight           0.25   \n"
            "    Healthy Status   false   \n"
            "    Failure Reason   timeout   \n"
            "                        \n"
            "Notification Email   ops@example.com   \n"
            "Check Regions        WNAM, ENAM   \n");
}

TEST(LoadBalancerPoolTest, JsonKeepsOriginsAndNeverCarriesTheEditMark) {
  LoadBalancerPool pool;
  pool.Name = "p";
  // A default pool writes only name, enabled and origins. Origins is written as null because the
  // optional is empty and the field has no omission flag.
  EXPECT_EQ(support::json::Compact(ToJSON(pool)), R"({"name":"p","enabled":false,"origins":null})");

  // Designated initializers must follow the member declaration order, or this will not compile.
  // The empty failure_reason is dropped from the output, and CLIOperateAction is not in the field
  // list, so it is never written.
  pool.Origins = std::vector<LoadBalancerOrigin>{
      {.Name = "a", .Address = "h", .Weight = 0.5, .FailureReason = "", .CLIOperateAction = "remove_origin"}};
  EXPECT_EQ(support::json::Compact(ToJSON(pool)),
            R"({"name":"p","enabled":false,"origins":[{"name":"a","address":"h","enabled":false,)"
            R"("weight":0.5,"healthy":false}]})");
  // Read back, the mark stays empty whatever the JSON says.
  auto read = Decode<LoadBalancerPool>(R"({"origins":[{"name":"a","CLIOperateAction":"remove_origin"}]})");
  EXPECT_EQ(read.Origins->at(0).CLIOperateAction, "");
}

// The comparison with "tcp" is case-sensitive: the first monitor gets the short view, while "TCP"
// keeps all the HTTP rows.
TEST(LoadBalancerMonitorTest, OnlyExactlyTcpHidesTheHttpRows) {
  const std::string tcp =
      "                 \n"
      "ID            m1   \n"
      "Created On    N/A   \n"
      "Modified On   N/A   \n"
      "Type          tcp   \n"
      "Description   d   \n"
      "Port          80   \n"
      "Timeout       5   \n"
      "Retries       2   \n"
      "Interval      90   \n";
  EXPECT_EQ(
      Shown(Decode<LoadBalancerMonitor>(
          R"({"id":"m1","type":"tcp","description":"d","port":80,"timeout":5,"retries":2,"interval":90})")),
      tcp);

  // Header values of mixed kinds: a list of texts prints joined with ", ", and a bool or a number
  // prints as its text.
  auto upper = Decode<LoadBalancerMonitor>(
      R"({"id":"m1","type":"TCP","method":"GET","path":"/health","expected_codes":"2xx","follow_redirects":true,
      "header":{"Host":["example.com","www.example.com"],"X-Flag":true,"X-N":3},"port":80})");
  auto shown = Shown(upper);
  EXPECT_NE(shown.find("Method             GET   \n"
                       "Path               /health   \n"
                       "Expected Body         \n"
                       "Expected Codes     2xx   \n"
                       "Follow Redirects   true   \n"
                       "Allow Insecure     false   \n"
                       "Header             \n"
                       "    Host           example.com, www.example.com   \n"
                       "    X-Flag         true   \n"
                       "    X-N            3   \n"
                       "Port               80   \n"),
            std::string::npos)
      << shown;
}

// Beyond id and the two times, no monitor field carries kOmitEmpty. Every member is therefore
// written, zeros and empty strings included, and the absent header is written as null.
TEST(LoadBalancerMonitorTest, JsonWritesEveryMemberAfterTheTimes) {
  auto m = Decode<LoadBalancerMonitor>(R"({"id":"m1","type":"tcp"})");
  EXPECT_EQ(support::json::Compact(ToJSON(m)),
            R"({"id":"m1","type":"tcp","description":"","method":"","path":"","header":null,"timeout":0,)"
            R"("retries":0,"interval":0,"expected_body":"","expected_codes":"","follow_redirects":false,)"
            R"("allow_insecure":false,"port":0})");
  LoadBalancerMonitors list(std::vector<LoadBalancerMonitor>{m});
  EXPECT_EQ(Shown(list),
            "ID   Type   Port   Timeout   Retries   Interval   \n"
            "m1   tcp    0      0         0         0   \n");
}

// The second event has no origins and yields no row at all. The timestamp prints as received,
// without reformatting. The event description is the origin's failure reason, blank for origin b,
// and the health columns use the untranslated words true and false.
TEST(GlbEventsTest, OneRowPerAffectedOriginWithUntranslatedHealthWords) {
  auto events = Decode<GlbEventsGetResponse>(R"({"success":true,"result":[
      {"id":1,"timestamp":"2018-11-26T10:00:00Z","pool":{"id":"p1","name":"us","healthy":false,"changed":true},
       "origins":[{"name":"a","healthy":false,"failure_reason":"TCP connection failed"},
                  {"name":"b","healthy":true}]},
      {"id":2,"timestamp":"2018-11-26T11:00:00Z","pool":{"name":"eu"},"origins":[]}],
      "result_info":{"page":1,"per_page":20,"count":2,"total_count":2}})");
  EXPECT_EQ(
      Shown(events),
      "Date(UTC)              Origin Health   Affected Origin   Event Description       Pool Health   "
      "Pool Name   \n"
      "2018-11-26T10:00:00Z   false           a                 TCP connection failed   false         us   \n"
      "2018-11-26T10:00:00Z   true            b                                         false         us   "
      "\n");
}

}  // namespace
}  // namespace quarn::models
