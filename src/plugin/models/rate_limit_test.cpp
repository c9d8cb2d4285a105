/*
 * Tests the rate-limit models through the shared helpers Decode, Shown and ToJSON. It covers the
 * detail and list views of rules, the JSON a rule writes, and the analytics table. kFullRule sets
 * every member of a rule. It is the input to the views and also the expected result when the rule
 * is written back.
 */
#include "plugin/models/rate_limit.hpp"

#include <gtest/gtest.h>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// disabled is true here, so the views must show Enabled as false. It also has two response headers
// and one bypass entry, which produce the rows without labels.
const char* const kFullRule = R"({
  "id": "r1", "disabled": true, "description": "login",
  "match": {"request": {"methods": ["GET", "POST"], "schemes": ["HTTPS"], "url": "*.example.com/login*"},
            "response": {"status": [429, 503],
                         "headers": [{"name": "X-A", "op": "eq", "value": "1"},
                                     {"name": "X-B", "op": "ne", "value": "2"}]}},
  "bypass": [{"name": "url", "value": "example.com/ok*"}],
  "threshold": 60, "period": 900,
  "action": {"mode": "ban", "timeout": 86400, "response": {"content_type": "text/plain", "body": "no"}}
})";

// Rows follow the order of the Add calls in Show, so Action comes before Bypass even though the
// JSON lists bypass first.
TEST(RatelimitRuleTest, DetailViewOfAFullRule) {
  // Three empty headers: the value column is padded for the empty third one.
  EXPECT_EQ(Shown(Decode<RatelimitRule>(kFullRule)),
            "                                                              \n"
            "ID                     r1                                  \n"
            "Enabled                false                               \n"
            "Description            login                               \n"
            "Match                                                      \n"
            "    Request                                                \n"
            "        Methods        GET, POST                           \n"
            "        Schemes        HTTPS                               \n"
            "        URL            *.example.com/login*                \n"
            "    Response                                               \n"
            "        Status         429, 503                            \n"
            "        Headers                                            \n"
            "                       name: X-A, op: eq, value: 1         \n"
            "                       name: X-B, op: ne, value: 2         \n"
            "Action                                                     \n"
            "    Mode               ban                                 \n"
            "    Timeout            86400                               \n"
            "    Response                                               \n"
            "        Content_type   text/plain                          \n"
            "        Body           no                                  \n"
            "Bypass                                                     \n"
            "                       name: url, value: example.com/ok*   \n"
            "Threshold              60                                  \n"
            "Period                 900                                 \n");
}

TEST(RatelimitRuleTest, AnEmptyRuleShowsEnabledAndNoListRows) {
  // A default rule has Disabled false and empty Headers and Bypass lists.
  auto shown = Shown(RatelimitRule{});
  EXPECT_NE(shown.find("Enabled                true   \n"), std::string::npos) << shown;
  // With no header entries, the next label follows the Headers row directly. The Bypass check
  // below works the same way.
  EXPECT_NE(shown.find("        Headers               \nAction"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Bypass                        \nThreshold"), std::string::npos) << shown;
}

TEST(RatelimitRuleTest, JsonLeavesOutEmptyMembersButKeepsTheNestedObjects) {
  // Only match with its request and response, and action with its response, lack kOmitEmpty. So a
  // default rule writes just those objects, and false, zero and empty members are left out.
  EXPECT_EQ(ToJSON(RatelimitRule{}).dump(),
            R"({"match":{"request":{},"response":{}},"action":{"response":{}}})");
  auto full = Decode<RatelimitRule>(kFullRule);
  // Every member that kFullRule sets is written back, with the same values that were read.
  EXPECT_EQ(ToJSON(full), json_fields::Parse(kFullRule));
}

TEST(RatelimitRuleTest, ListViewOneRowPerRule) {
  // The second rule sets only id and threshold, so the other columns take the defaults.
  RatelimitRules rules(std::vector<RatelimitRule>{Decode<RatelimitRule>(kFullRule),
                                                  Decode<RatelimitRule>(R"({"id":"r2","threshold":2})")});
  // For r2, Description, URL and Action are blank, Enabled is true (Disabled defaults to false)
  // and Period is 0.
  EXPECT_EQ(Shown(rules),
            "ID   Description   URL                    Enabled   Threshold   Period   Action   \n"
            "r1   login         *.example.com/login*   false     60          900      ban   \n"
            "r2                                        true      2           0           \n");
}

TEST(RatelimitAnalyticsTest, OneRowPerRuleOfEachInterval) {
  // The first interval lists rule "b" before "a". The second has an empty rules map and the third
  // has none.
  auto report = Decode<RatelimitAnalyticsResponse>(R"({
    "since": "2024-01-01T00:00:00Z", "until": "2024-01-01T02:00:00Z", "time_delta": 3600,
    "timeseries": [
      {"since": "s1", "until": "u1", "rules": {
        "b": {"actions": {"all": 5, "error": 1, "allow": 2, "simulate": 1, "ban": 1},
              "colos": {"FRA": {"all": 5}}},
        "a": {"actions": {"all": 3}}}},
      {"since": "s2", "until": "u2", "rules": {}},
      {"since": "s3", "until": "u3"}
    ]})");
  // Only s1 yields rows, sorted a then b. Counts missing for "a" read as 0, and b's colos do not
  // appear.
  EXPECT_EQ(Shown(report),
            "Rule ID   Since   Until   All   Error   Allow   Simulate   Ban   \n"
            "a         s1      u1      3     0       0       0          0   \n"
            "b         s1      u1      5     1       2       1          1   \n");
  auto json = ToJSON(report);
  EXPECT_EQ(json["since"], "2024-01-01T00:00:00Z");
  // Labels was absent and the field has no kOmitEmpty, so it is written as null.
  EXPECT_EQ(json["labels"], nullptr);
  // Counts missing from the input are written as 0, because the RatelimitAnalytics fields are
  // never omitted.
  EXPECT_EQ(json["timeseries"][0]["rules"]["a"]["actions"].dump(),
            R"({"all":3,"error":0,"allow":0,"simulate":0,"ban":0})");
}

}  // namespace
}  // namespace quarn::models
