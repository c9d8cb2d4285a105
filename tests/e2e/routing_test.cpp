// The routing commands end to end: show and switch a routing feature, and
// the smart-routing analytics, overall and per data centre.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/settings_e2e.hpp"

namespace {

using testsupport::ProcessResult;

// Tests that run the routing commands against a fake service: showing and switching the
// smart_routing and tiered_caching features, and the latency analytics overall and per data
// centre. The fixture builds each routing path under the zone path, and Answer wraps a result in a
// success envelope, optionally with messages. Each test registers answers before Run and checks
// the output text, exit status and recorded requests. Usage errors must fail before any request is
// sent.
class RoutingE2E : public settingse2e::ZoneE2ETest {
 protected:
  // The name goes into the path as plain text here, so "latency/colos" keeps its slash.
  static std::string Routing(const std::string& name) { return Zone("/routing/" + name); }

  // messages defaults to an empty array; the analytics tests fill it to check what takes the place
  // of the data.
  static nlohmann::ordered_json Answer(
      const nlohmann::ordered_json& result,
      const nlohmann::ordered_json& messages = nlohmann::ordered_json::array()) {
    return {{"result", result},
            {"success", true},
            {"errors", nlohmann::ordered_json::array()},
            {"messages", messages}};
  }
};

TEST_F(RoutingE2E, ShowReadsTheChosenFeature) {
  fake_.On("GET", Routing("smart_routing"))
      .RespondJson(
          Answer({{"id", "smart_routing"}, {"value", "on"}, {"modified_on", "2024-05-06T07:08:09Z"}}));
  fake_.On("GET", Routing("tiered_caching"))
      .RespondJson(Answer({{"id", "tiered_caching"}, {"value", "off"}}));

  ProcessResult smart = Run({"routing", "z1", "--smart-routing"});
  ProcessResult tiered = Run({"routing", "z1", "--tiered-caching", "--output", "json"});

  ASSERT_EQ(smart.exit_status, 0) << smart;
  EXPECT_EQ(smart.out,
            "Displaying Routing feature 'smart_routing' of domain 'z1' ...\n"
            "OK\n"
            "                 \n"
            "ID            smart_routing   \n"
            "Value         on   \n"
            "Modified On   2024-05-06 07:08:09 +0000 UTC   \n");
  ASSERT_EQ(tiered.exit_status, 0) << tiered;
  // JSON output is indented by four spaces, and the absent modified_on is left out.
  EXPECT_EQ(tiered.out, "{\n    \"id\": \"tiered_caching\",\n    \"value\": \"off\"\n}\n");
}

TEST_F(RoutingE2E, UpdateSendsTheModeOfTheOneFeatureGiven) {
  fake_.On("PATCH", Routing("smart_routing"))
      .RespondJson(Answer({{"id", "smart_routing"}, {"value", "off"}}));

  // An empty text counts as not given.
  ProcessResult r = Run({"routing-update", "z1", "--smart-routing", "off", "--tiered-caching", ""});

  ASSERT_EQ(r.exit_status, 0) << r;
  // The PATCH body holds the mode alone, with no feature name.
  EXPECT_EQ(fake_.Requests().back().body, R"({"value":"off"})");
  EXPECT_EQ(r.out,
            "Updating Routing feature 'smart_routing' of domain 'z1' ...\n"
            "OK\n"
            "           \n"
            "ID      smart_routing   \n"
            "Value   off   \n");
}

TEST_F(RoutingE2E, FeatureOptionsAreCheckedBeforeAnyRequest) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string both = "Can not set '--smart-routing' and '--tiered-caching' at the same time.";
  const std::string none = "Flag missing. At least one Routing feature should be given.";
  // Giving both features, giving neither, an empty mode, the mode "ON" in upper case, and
  // analytics without a domain are each rejected.
  const Case cases[] = {
      {{"routing", "z1", "--smart-routing", "--tiered-caching"}, both},
      {{"routing", "z1"}, none},
      {{"routing-update", "z1", "--smart-routing", "on", "--tiered-caching", "off"}, both},
      {{"routing-update", "z1", "--smart-routing", ""}, none},
      {{"routing-update", "z1", "--tiered-caching", "ON"}, "Invalid Routing feature value"},
      {{"routing-analytics"}, "'DNS_DOMAIN_ID' is required."},
  };
  for (const auto& c : cases) {
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\nIncorrect Usage. " + c.message + "\n\n");
  }
  // No case may reach the service.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(RoutingE2E, AnalyticsShowsTheLatency) {
  fake_.On("GET", Routing("latency"))
      .RespondJson(
          Answer({{"percent_smart_routed", 12.5},
                  {"bins", 2},
                  {"range", {{"min", 1}, {"max", 90}}},
                  {"time_range", {{"since", "2024-05-01T00:00:00Z"}, {"until", "2024-05-02T00:00:00Z"}}},
                  {"data", {{"labels", {"a", "b"}}, {"counts", {{1, 2}, {3, 4}}}, {"averages", {5, 6}}}}}));

  ProcessResult r = Run({"routing-analytics", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_TRUE(r.out.starts_with("Displaying smart-routing 'latency' analytics of domain 'z1' ...\nOK\n"))
      << r.out;
  EXPECT_NE(r.out.find("Percent Smart Routed   12.5   \n"), std::string::npos) << r.out;
  // Each row of the two-level counts array gets a line of its own, joined by ", ".
  EXPECT_NE(
      r.out.find(
          "    Counts                \n                       1, 2   \n                       3, 4   \n"),
      std::string::npos)
      << r.out;
}

TEST_F(RoutingE2E, AnalyticsPerDataCentreKeepsTheSlashOfItsPath) {
  nlohmann::ordered_json colos = {{"type", "FeatureCollection"},
                                  {"features",
                                   {{{"type", "Feature"},
                                     {"geometry", {{"type", "Point"}, {"coordinates", {103.85, 1.29}}}},
                                     {"properties",
                                      {{"code", "SIN"},
                                       {"smart_routing_req_count", 7},
                                       {"pct_avg_change", 0.5},
                                       {"no_smart_routing_avg", 100},
                                       {"smart_routing_avg", 50}}}}}}};
  fake_.On("GET", Routing("latency/colos")).RespondJson(Answer(colos));
  // One answer for each of the two runs below.
  fake_.On("GET", Routing("latency/colos")).RespondJson(Answer(colos));

  ProcessResult table = Run({"routing-analytics", "z1", "--colos"});
  ProcessResult json = Run({"routing-analytics", "z1", "--colos", "--output", "json"});

  ASSERT_EQ(table.exit_status, 0) << table;
  EXPECT_TRUE(
      table.out.starts_with("Displaying smart-routing 'latency/colos' analytics of domain 'z1' ...\nOK\n"))
      << table.out;
  EXPECT_NE(table.out.find("        Coordinates               [103.85, 1.29]   \n"), std::string::npos)
      << table.out;
  ASSERT_EQ(json.exit_status, 0) << json;
  // The JSON output reproduces the result exactly.
  EXPECT_EQ(nlohmann::ordered_json::parse(json.out), colos);
}

TEST_F(RoutingE2E, AnalyticsMessageTakesThePlaceOfTheData) {
  const nlohmann::ordered_json messages = {{{"code", 1004}, {"message", "Not enough data yet"}},
                                           {{"code", 1005}, {"message", "second"}}};
  // The first message's text stands in for the table, and the JSON output is that one message
  // object; the second message is shown nowhere.
  fake_.On("GET", Routing("latency")).RespondJson(Answer({{"bins", 0}}, messages));
  fake_.On("GET", Routing("latency")).RespondJson(Answer({{"bins", 0}}, messages));

  ProcessResult table = Run({"routing-analytics", "z1"});
  ProcessResult json = Run({"routing-analytics", "z1", "--output", "json"});

  ASSERT_EQ(table.exit_status, 0) << table;
  EXPECT_EQ(table.out,
            "Displaying smart-routing 'latency' analytics of domain 'z1' ...\nOK\nNot enough data yet\n");
  ASSERT_EQ(json.exit_status, 0) << json;
  EXPECT_EQ(json.out, "{\n    \"code\": 1004,\n    \"message\": \"Not enough data yet\"\n}\n");
}

TEST_F(RoutingE2E, AFailedAnswerFailsTheRun) {
  // A 403 with a plain-text body, so the error line carries the status and the raw text.
  fake_.On("PATCH", Routing("tiered_caching")).Respond(403, "enterprise plan required");

  ProcessResult r = Run({"routing-update", "z1", "--tiered-caching", "on"});

  EXPECT_EQ(r.exit_status, 1) << r;
  // FAILED comes after the progress line and is followed by the error and a blank line.
  EXPECT_EQ(r.out,
            "Updating Routing feature 'tiered_caching' of domain 'z1' ...\n"
            "FAILED\n"
            "Error response from server. Status code: 403; message: enterprise plan required\n\n");
}

}  // namespace
