/*
 * Decodes sample service answers for the three routing records and compares the text that Shown
 * prints. It checks the optional Modified On row in both the table and the JSON form, the
 * one-line-per-list layout of latency counts, and the colos layout. The colos check includes the
 * zero values shown for a centre that sent only its code.
 */
#include "plugin/models/routing.hpp"

#include <gtest/gtest.h>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// The label column is as wide as the longest label present plus three spaces: "Modified On" pads
// to 14 characters, while without it "Value" pads to 8. The first, blank line is the table's empty
// header row.
TEST(RoutingTest, RoutingInfoShowsModifiedOnOnlyWhenSent) {
  auto sent = Decode<RoutingResponse>(
      R"({"result":{"id":"smart_routing","value":"on","modified_on":"2024-05-06T07:08:09Z"},"success":true})");
  EXPECT_EQ(Shown(sent.Result),
            "                 \n"
            "ID            smart_routing   \n"
            "Value         on   \n"
            "Modified On   2024-05-06 07:08:09 +0000 UTC   \n");

  auto without = Decode<RoutingResponse>(R"({"result":{"id":"tiered_caching","value":"off"}})");
  EXPECT_EQ(Shown(without.Result),
            "           \n"
            "ID      tiered_caching   \n"
            "Value   off   \n");
  // The JSON form of the second answer has only id and value, because the unset modified_on is
  // left out.
  EXPECT_EQ(PrintedJSON(without.Result), "{\n    \"id\": \"tiered_caching\",\n    \"value\": \"off\"\n}");
}

// The double 0.3 is shown as "0.3" through single precision. The counts [[1, 2], [3]] become two
// lines under an empty Counts cell, each indented to the value column.
TEST(RoutingTest, LatencyShowsEachListOfCountsOnItsOwnLine) {
  auto latency = Decode<RoutingAnalyticsResponse>(R"({"result":{
      "percent_smart_routed": 0.3, "bins": 2, "range": {"min": 10, "max": 250},
      "time_range": {"since": "2024-05-01T00:00:00Z", "until": "2024-05-02T00:00:00Z"},
      "data": {"labels": ["10ms", "20ms"], "counts": [[1, 2], [3]], "averages": [12, 40]}}})");

  EXPECT_EQ(Shown(latency.Result),
            "                          \n"
            "Percent Smart Routed   0.3   \n"
            "Bins                   2   \n"
            "Range                     \n"
            "    Min                10   \n"
            "    Max                250   \n"
            "Time Range                \n"
            "    Since              2024-05-01T00:00:00Z   \n"
            "    Until              2024-05-02T00:00:00Z   \n"
            "Data                      \n"
            "    Labels             10ms, 20ms   \n"
            "    Counts                \n"
            "                       1, 2   \n"
            "                       3   \n"
            "    Averages           12, 40   \n");
}

// Only fragments are matched, at any position in the output. The second centre has empty
// coordinates and properties holding only a code.
TEST(RoutingTest, ColosShowEachDataCentreClosedByAnEmptyRow) {
  auto colos = Decode<RoutingAnalyticsColosResponse>(R"({"result":{"type":"FeatureCollection","features":[
      {"type":"Feature","geometry":{"type":"Point","coordinates":[103.85,1.29]},
       "properties":{"code":"SIN","smart_routing_req_count":12,"pct_avg_change":-0.25,
                     "no_smart_routing_avg":120.5,"smart_routing_avg":90.375}},
      {"type":"Feature","geometry":{"type":"Point","coordinates":[]},"properties":{"code":"AMS"}}]}})");

  std::string shown = Shown(colos.Result);

  EXPECT_NE(shown.find("        Coordinates               [103.85, 1.29]   \n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("        Pct Avg Change            -0.25   \n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("        Smart Routing Avg         90.375   \n"), std::string::npos) << shown;
  // This fragment spans the first centre's last row, its empty closing row and the second centre's
  // Type row, which shows the empty row sits between the centres.
  EXPECT_NE(shown.find("        Smart Routing Avg         90.375   \n"
                       "                                     \n"
                       "    Type" +
                       std::string(26, ' ') + "Feature   \n"),
            std::string::npos)
      << shown;
  // The AMS centre's missing numbers decode to their defaults and print as 0, and the output ends
  // with its closing empty row.
  EXPECT_TRUE(
      shown.ends_with("        Code                      AMS   \n"
                      "        Smart Routing Req Count   0   \n"
                      "        Pct Avg Change            0   \n"
                      "        No Smart Routing Avg      0   \n"
                      "        Smart Routing Avg         0   \n"
                      "                                     \n"))
      << shown;
}

}  // namespace
}  // namespace quarn::models
