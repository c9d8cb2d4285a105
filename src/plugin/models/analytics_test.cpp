/*
 * Tests DnsAnalytics::Show against reports decoded from JSON, including reports whose lists are
 * missing or shorter than the query implies. It also checks that a report written back as JSON
 * keeps absent lists and maps as null.
 */
#include "plugin/models/analytics.hpp"

#include <gtest/gtest.h>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

TEST(DnsAnalyticsTest, OneRowPerIntervalOfTheFirstMetric) {
  // The first element's second dimension value "x" and its second metric [100, 100, 100] must not
  // appear, because only the first dimension value and the first metric of each element are shown.
  auto report = Decode<DnsAnalytics>(R"({
    "rows": 2,
    "data": [{"dimensions": ["A", "x"], "metrics": [[5, 7, 9], [100, 100, 100]]},
             {"dimensions": ["AAAA"], "metrics": [[1, 2, 3]]}],
    "time_intervals": [["s1", "u1"], ["s2", "u2"], ["s3", "u3"]],
    "query": {"dimensions": ["queryType"], "metrics": ["queryCount"], "since": "s", "until": "u"}})");
  EXPECT_EQ(Shown(report),
            "Since   Until   Queries   Query Type   \n"
            "s1      u1      5         A   \n"
            "s2      u2      7         A   \n"
            "s3      u3      9         A   \n"
            "s1      u1      1         AAAA   \n"
            "s2      u2      2         AAAA   \n"
            "s3      u3      3         AAAA   \n");
}

// Each case's report has empty, absent or short lists; its expected text shows empty cells or a
// message, never an out-of-range read.
TEST(DnsAnalyticsTest, ReportsOfAnotherShapeNeverIndexPastTheirLists) {
  struct Case {
    const char* name;
    const char* json;
    const char* want;
  } cases[] = {
      {"no data", R"({"data": [], "query": {"dimensions": ["queryType"]}})", "No Analytics!\n"},
      {"absent data", R"({"query": {"dimensions": ["queryType"]}})", "No Analytics!\n"},
      {"another dimension", R"({"data": [{"metrics": [[1]]}], "query": {"dimensions": ["colo"]}})",
       "The analytics of colo is not supported!\n"},
      {"no dimension at all", R"({"data": [{"metrics": [[1]]}], "query": {"dimensions": []}})",
       "The analytics of  is not supported!\n"},
      {"fewer intervals than counts, short intervals, no dimension values, no metrics",
       R"({"data": [{"metrics": [[4, 5, 6]]}, {"dimensions": ["NOERROR"]}],
           "time_intervals": [["s1", "u1"], ["s2"]],
           "query": {"dimensions": ["responseCode"]}})",
       "Since   Until   Queries   Response Code   \n"
       "s1      u1      4            \n"
       "s2              5            \n"
       "                6            \n"},
  };
  for (const auto& c : cases) {
    // Tags any failure in this iteration with the case name, so the failing shape can be told
    // apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shown(Decode<DnsAnalytics>(c.json)), c.want);
  }
}

// Only rows and totals are given. Data, min and max come back as null, while time_intervals is
// left out as empty. The query's absent dimension and metric lists become null, its texts and
// limit take defaults, and sort and filters are omitted as empty.
TEST(DnsAnalyticsTest, JsonKeepsAbsentListsAndMapsAsNull) {
  auto json = ToJSON(Decode<DnsAnalytics>(R"({"rows": 1, "totals": {"queryCount": 3}})"));
  EXPECT_EQ(json.dump(),
            R"({"rows":1,"data":null,"data_lag":0,"min":null,"max":null,"totals":{"queryCount":3},)"
            R"("query":{"dimensions":null,"metrics":null,"since":"","until":"","limit":0,"time_delta":""}})");
}

}  // namespace
}  // namespace quarn::models
