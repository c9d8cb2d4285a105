/*
 * Tests that the WAF package, group, rule and setting models decode from service envelopes, render
 * as tables and write the expected JSON. Each test decodes a whole response with Decode and then
 * checks its Result through the Shown, PrintedJSON and ToJSON helpers. The cases cover absent
 * versus empty texts, zero counts, allowed modes joined with commas, and legacy envelopes whose
 * errors arrive as objects.
 */
#include "plugin/models/waf.hpp"

#include <gtest/gtest.h>

#include <string>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// Package p1 sends no sensitivity or action_mode and a null status, while p2 sends sensitivity as
// "". The views must keep these apart, showing N/A for the missing values and a blank for the
// empty one.
TEST(WafModelsTest, PackageTextsTellAbsentFromEmpty) {
  // No sensitivity or action mode at all, a null status: absent.
  auto bare = Decode<WafPackageArrayResponse>(R"({"success":true,"errors":[],"messages":[],"result":[
      {"id":"p1","name":"OWASP","description":"d","zone_id":"z1","detection_mode":"anomaly","status":null},
      {"id":"p2","name":"Own","detection_mode":"traditional","status":"active","sensitivity":"",
       "action_mode":"block"}],
      "result_info":{"page":1,"per_page":50,"total_pages":1,"count":2,"total_count":2}})");

  ASSERT_EQ(bare.Result.size(), 2u);
  EXPECT_EQ(bare.ResultInfo.TotalPages, 1);
  const auto& absent = bare.Result.Items->at(0);
  const auto& empty = bare.Result.Items->at(1);
  // A JSON null status decodes to an empty optional, just as a missing key would.
  EXPECT_FALSE(absent.Status);
  EXPECT_EQ(empty.Sensitivity, "");

  // In the list, p1's missing sensitivity and action mode read N/A, but p2's empty sensitivity
  // stays blank.
  EXPECT_EQ(Shown(bare.Result),
            "ID   Name    Detection Mode   Sensitivity   Action Mode   \n"
            "p1   OWASP   anomaly          N/A           N/A   \n"
            "p2   Own     traditional                    block   \n");
  // The detail view drops the Status, Sensitivity and Action Mode rows entirely when they are
  // absent, instead of printing N/A as the list does.
  EXPECT_EQ(Shown(absent),
            "                    \n"
            "ID               p1   \n"
            "Name             OWASP   \n"
            "Description      d   \n"
            "Detection Mode   anomaly   \n"
            "Domain ID        z1   \n");
  // Description and Domain ID were never sent for p2, yet their rows still appear, blank, while
  // the present-but-empty Sensitivity also keeps its row.
  EXPECT_EQ(Shown(empty),
            "                    \n"
            "ID               p2   \n"
            "Name             Own   \n"
            "Description         \n"
            "Detection Mode   traditional   \n"
            "Domain ID           \n"
            "Status           active   \n"
            "Sensitivity         \n"
            "Action Mode      block   \n");

  // Empty texts are left out of the JSON, a present empty one is not.
  EXPECT_EQ(PrintedJSON(empty),
            "{\n"
            "    \"id\": \"p2\",\n"
            "    \"name\": \"Own\",\n"
            "    \"detection_mode\": \"traditional\",\n"
            "    \"status\": \"active\",\n"
            "    \"sensitivity\": \"\",\n"
            "    \"action_mode\": \"block\"\n"
            "}");
}

// A default-built group with only an ID shows blank texts and 0 counts, and its JSON holds nothing
// but the id, so zero counts and empty texts are omitted.
TEST(WafModelsTest, GroupShowsItsCounts) {
  WafGroup bare;
  bare.ID = "g2";
  auto g = Decode<WafGroupResponse>(R"({"success":true,"errors":[],"messages":[],"result":
      {"id":"g1","name":"SQL","description":"SQL injection","mode":"on","allowed_modes":["on","off"],
       "package_id":"p1","rules_count":12,"modified_rules_count":3}})")
               .Result;

  // allowed_modes and package_id are decoded but not shown in the detail table.
  EXPECT_EQ(Shown(g),
            "                              \n"
            "ID                         g1   \n"
            "Name                       SQL   \n"
            "Description                SQL injection   \n"
            "Mode                       on   \n"
            "Number of rules            12   \n"
            "Number of modified rules   3   \n");
  // In the list, g2's counts print as 0 under their headers, with the empty name and mode cells
  // padded to width.
  EXPECT_EQ(Shown(WafGroups({g, bare})),
            "ID   Name   Mode   Number of rules   Number of modified rules   \n"
            "g1   SQL    on     12                3   \n"
            "g2                 0                 0   \n");
  EXPECT_EQ(ToJSON(bare), utils::Value::parse(R"({"id":"g2"})"));
}

// allowed_modes is shown joined with a comma and no space, and the list view leaves out the group
// and allowed modes.
TEST(WafModelsTest, RuleJoinsItsAllowedModesAndAlwaysWritesItsGroup) {
  auto r = Decode<WafRuleResponse>(R"({"success":true,"errors":[],"messages":[],"result":
      {"id":"100000","description":"Block <script>","priority":"5","package_id":"p1",
       "group":{"id":"g1","name":"XSS"},"mode":"on","default_mode":"on","allowed_modes":["on","off"]}})")
               .Result;

  EXPECT_EQ(Shown(r),
            "                  \n"
            "ID             100000   \n"
            "Description    Block <script>   \n"
            "Mode           on   \n"
            "Allowed Mode   on,off   \n"
            "Priority       5   \n"
            "Group ID       g1   \n"
            "Group Name     XSS   \n");
  EXPECT_EQ(Shown(WafRules({r})),
            "ID       Description      Mode   Priority   \n"
            "100000   Block <script>   on     5   \n");
  WafRule bare;
  bare.ID = "r1";
  // A default rule writes its group object with empty id and name, even though its other empty
  // members are dropped.
  EXPECT_EQ(PrintedJSON(bare),
            "{\n"
            "    \"id\": \"r1\",\n"
            "    \"group\": {\n"
            "        \"id\": \"\",\n"
            "        \"name\": \"\"\n"
            "    }\n"
            "}");
}

// The setting's "value" key decodes into Mode. editable and modified_on, though never sent, are
// written back as false and "".
TEST(WafModelsTest, SettingAndEnvelopesWriteEveryKey) {
  auto s = Decode<WafSettingResponse>(
      R"({"success":true,"errors":[],"messages":["done"],"result":{"id":"waf","value":"off"}})");

  EXPECT_EQ(s.Result.Mode, "off");
  EXPECT_EQ(ToJSON(s), utils::Value::parse(R"({"success":true,"errors":[],"messages":["done"],
      "result":{"id":"waf","value":"off","editable":false,"modified_on":""}})"));
}

// An error given as an object reduces to its message string, and the missing messages key does not
// stop decoding.
TEST(WafModelsTest, LegacyEnvelopesTakeErrorsGivenAsEntries) {
  auto refused = Decode<WafSettingResponse>(R"({"success":false,"errors":[{"code":1,"message":"no"}]})");
  EXPECT_EQ(refused.Errors, (std::vector<std::string>{"no"}));
}

}  // namespace
}  // namespace quarn::models
