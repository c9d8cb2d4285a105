// The WAF commands end to end: the real binary against the fake service, with
// the context instance in the cache file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plugin/context/context.hpp"
#include "plugin/models/instance.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/instance_discovery.hpp"

namespace {

using nlohmann::ordered_json;
using testsupport::PercentEncode;
using testsupport::ProcessResult;

using testsupport::Answer;

ordered_json Page(const ordered_json& result) {
  auto answer = Answer(result);
  answer["result_info"] = {
      {"page", 1}, {"per_page", 50}, {"total_pages", 1}, {"count", 1}, {"total_count", 1}};
  return answer;
}

// Each test starts with a cache that holds one instance under two keys, so commands find a context
// instance without -i; the static helpers build the request paths the fake must see for zone z1.
class WafE2E : public testsupport::E2ETest {
 protected:
  WafE2E() {
    auto instance = quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(kSpec, "c1"));
    // The same instance is stored under its own name and under CONTEXT_INSTANCE_KEY, and the
    // second entry is what makes it the context instance; the no-instance test below replaces the
    // whole cache with "{}".
    home_.WriteCache(quarn::context::EncodeCache(
        {{kSpec.name, instance}, {std::string(quarn::context::CONTEXT_INSTANCE_KEY), instance}}));
  }

  // Every request path the tests expect starts here: the instance's CRN under /v1, then zone z1.
  static std::string Zone() { return "/v1/" + testsupport::InstanceCrn(kSpec) + "/zones/z1"; }
  static std::string Setting() { return Zone() + "/settings/waf"; }
  /// The packages path, or one package's; each id is one encoded segment.
  static std::string Packages(const std::string& id = "") {
    // With an empty id this is the collection path; otherwise the id is percent-encoded, so "p/1"
    // stays one segment instead of adding a path level and "p?1" does not start a query.
    std::string path = Zone() + "/firewall/waf/packages";
    return id.empty() ? path : path + "/" + PercentEncode(id);
  }
  /// A package's groups or rules (`kind`), or one of them.
  static std::string Inside(const std::string& package, const std::string& kind, const std::string& id = "") {
    // The package id passes through Packages and is encoded; `kind` is appended as given; the
    // group or rule id is encoded the same way.
    std::string path = Packages(package) + "/" + kind;
    return id.empty() ? path : path + "/" + PercentEncode(id);
  }

  /// Runs commands, as the host starts them, that must fail before any
  /// request: each prints `message` after "FAILED".
  void ExpectRefused(const std::vector<std::pair<std::vector<std::string>, std::string>>& cases) {
    for (const auto& [args, message] : cases) {
      std::string name;
      // The arguments joined by spaces name the case in SCOPED_TRACE, so a failure shows which
      // command line caused it.
      for (const auto& a : args) name += a + " ";
      SCOPED_TRACE(name);
      // The run sets ORVANECLOUD_CLI to "ovc"; the no-instance message expected later names 'ovc
      // quarn instance-set'.
      ProcessResult r = Run(args, testsupport::RunOptions().Env("ORVANECLOUD_CLI", "ovc"));
      EXPECT_EQ(r.exit_status, 1) << r;
      // The whole output must be FAILED, the message and a blank line, so no progress line may be
      // printed first; a service failure (see AServiceFailure...) prints its progress line before
      // FAILED.
      EXPECT_EQ(r.out, "FAILED\n" + message + "\n\n");
    }
    // This is checked once, after all cases, so it proves that none of the commands sent any
    // request.
    EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
  }

  // static inline lets the constructor and the static path helpers share one spec; its name is
  // also the cache key written in the constructor.
  static inline const testsupport::InstanceSpec kSpec{"waf-e2e"};
};

// The id holds a '/', so every path built from it tests the encoding; the same object is the PATCH
// answer and is compared with the JSON output.
const ordered_json kOwasp = {{"id", "p/1"},
                             {"name", "OWASP ModSecurity Core Rule Set"},
                             {"description", "Covers OWASP Top 10"},
                             {"zone_id", "z1"},
                             {"detection_mode", "anomaly"},
                             {"sensitivity", "low"},
                             {"action_mode", "block"}};

// Only the flags given reach the body, and sensitivity always comes before action_mode: the third
// case gives --action-mode first and still expects
// {"sensitivity":"off","action_mode":"challenge"}.
TEST_F(WafE2E, PackageSetSendsOnlyTheMembersGiven) {
  struct Case {
    std::vector<std::string> options;
    std::string body;
  };
  const Case cases[] = {
      {{"--sensitivity", "low"}, R"({"sensitivity":"low"})"},
      {{"--action-mode", "block"}, R"({"action_mode":"block"})"},
      {{"--action-mode", "challenge", "--sensitivity", "off"},
       R"({"sensitivity":"off","action_mode":"challenge"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // The route is added again on each pass, and .back() takes the latest PATCH, so each case
    // checks its own request body.
    fake_.On("PATCH", Packages("p/1")).RespondJson(Answer(kOwasp));
    std::vector<std::string> args = {"waf-package-set", "z1", "p/1"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    ProcessResult r = Run(args);

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(fake_.Requests("PATCH", Packages("p/1")).back().body, c.body);
    // The table comes from the service's answer, not from the request, so it shows low and block
    // even when the request sent challenge and off.
    EXPECT_EQ(r.out,
              "Updating WAF OWASP package 'p/1' of domain 'z1' ...\n"
              "OK\n"
              "WAF OWASP package setting was updated successfully.\n"
              "                    \n"
              "ID               p/1   \n"
              "Name             OWASP ModSecurity Core Rule Set   \n"
              "Description      Covers OWASP Top 10   \n"
              "Detection Mode   anomaly   \n"
              "Domain ID        z1   \n"
              "Sensitivity      low   \n"
              "Action Mode      block   \n");
  }
}

// Both arguments are checked first, then the count of inputs, then the need for a flag, then
// sensitivity, then action mode, then the output format. With sensitivity x and action mode y,
// only the sensitivity error is reported. The uppercase "HIGH" is refused, and so is "--output
// table".
TEST_F(WafE2E, PackageSetChecksArgumentsThenSensitivityThenActionMode) {
  ExpectRefused({
      {{"waf-package-set", "z1"},
       "Incorrect Usage. 'DNS_DOMAIN_ID' and 'OWASP_PACKAGE_ID' are both required."},
      {{"waf-package-set", "z1", "p1", "x", "--sensitivity", "low"}, "Incorrect Usage. Too many inputs."},
      {{"waf-package-set", "z1", "p1"}, "Incorrect Usage. 'sensitivity' or 'action-mode' needed."},
      {{"waf-package-set", "z1", "p1", "--sensitivity", "HIGH"},
       "Incorrect Usage. Invalid sensitivity level."},
      {{"waf-package-set", "z1", "p1", "--sensitivity", "x", "--action-mode", "y"},
       "Incorrect Usage. Invalid sensitivity level."},
      {{"waf-package-set", "z1", "p1", "--sensitivity", "high", "--action-mode", "allow"},
       "Incorrect Usage. Invalid action mode."},
      {{"waf-package-set", "z1", "p1", "--action-mode", "block", "--output", "table"},
       "Unknow output format, only JSON is supported now."},
  });
}

TEST_F(WafE2E, PackagesShowNAForAbsentTextsAndTheDetailLeavesTheirRowsOut) {
  // plain has no description, zone_id or action_mode, and its sensitivity is the empty string, so
  // it tests how absent and empty texts are shown.
  ordered_json plain = {
      {"id", "p2"}, {"name", "Own"}, {"detection_mode", "traditional"}, {"sensitivity", ""}};
  // Query("") means waf-packages sends no page parameters, unlike the group and rule lists tested
  // later.
  fake_.On("GET", Packages()).Query("").RespondJson(Page(ordered_json::array({kOwasp, plain})));
  fake_.On("GET", Packages("p2")).RespondJson(Answer(plain));

  ProcessResult list = Run({"waf-packages", "z1"});
  ProcessResult one = Run({"waf-package", "z1", "p2"});

  ASSERT_EQ(list.exit_status, 0) << list;
  // In the list, the empty sensitivity shows as a blank cell, while the absent action mode shows
  // as N/A.
  EXPECT_EQ(list.out,
            "Listing WAF packaes of domain 'z1' ...\n"
            "OK\n"
            "ID    Name                              Detection Mode   Sensitivity   Action Mode   \n"
            "p/1   OWASP ModSecurity Core Rule Set   anomaly          low           block   \n"
            "p2    Own                               traditional                    N/A   \n");
  ASSERT_EQ(one.exit_status, 0) << one;
  // In the detail, the absent description and zone_id and the empty sensitivity print as rows with
  // no value, and the Action Mode row does not appear at all.
  EXPECT_EQ(one.out,
            "Displaying WAF package 'p2' of domain 'z1' ...\n"
            "OK\n"
            "                    \n"
            "ID               p2   \n"
            "Name             Own   \n"
            "Description         \n"
            "Detection Mode   traditional   \n"
            "Domain ID           \n"
            "Sensitivity         \n");
}

TEST_F(WafE2E, JsonOutputIsTheResultAlone) {
  fake_.On("GET", Packages("p/1")).RespondJson(Answer(kOwasp));
  fake_.On("PATCH", Inside("p/1", "rules", "r1"))
      .RespondJson(
          Answer({{"id", "r1"}, {"description", "<b>&"}, {"group", {{"id", "g1"}, {"name", "XSS"}}}}));

  ProcessResult one = Run({"waf-package", "z1", "p/1", "--output", "json"});
  ProcessResult set = Run({"waf-rule-mode-set", "z1", "p/1", "r1", "block", "--output", "JSON"});

  ASSERT_EQ(one.exit_status, 0) << one;
  EXPECT_EQ(ordered_json::parse(one.out), kOwasp);
  ASSERT_EQ(set.exit_status, 0) << set;
  EXPECT_EQ(set.out,
            "{\n"
            "    \"id\": \"r1\",\n"
            "    \"description\": \"\\u003cb\\u003e\\u0026\",\n"
            "    \"group\": {\n"
            "        \"id\": \"g1\",\n"
            "        \"name\": \"XSS\"\n"
            "    }\n"
            "}\n");
}

// groups and rules default to page=1&per_page=50; --per-page and --page each replace one member.
// "p?1" is encoded, so its '?' does not become the query. An empty page prints the header only.
TEST_F(WafE2E, ListsSendTheirPageAsAQuery) {
  const std::string groupsHeader = "ID   Name   Mode   Number of rules   Number of modified rules   \n";
  struct Case {
    std::vector<std::string> args;
    std::string path, query, out;
  };
  const Case cases[] = {
      {{"waf-groups", "z1", "p/1"},
       Inside("p/1", "groups"),
       "page=1&per_page=50",
       "Listing all WAF groups of package 'p/1' ...\nOK\n" + groupsHeader},
      {{"waf-groups", "z1", "p/1", "--per-page", "3"},
       Inside("p/1", "groups"),
       "page=1&per_page=3",
       "Listing all WAF groups of package 'p/1' ...\nOK\n" + groupsHeader},
      {{"waf-rules", "z1", "p?1", "--page", "2"},
       Inside("p?1", "rules"),
       "page=2&per_page=50",
       "Listing WAF rules of package 'p?1' ...\nOK\nID   Description   Mode   Priority   \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    // The route answers only this exact query string, so a missing or different page parameter
    // does not reach this answer.
    fake_.On("GET", c.path).Query(c.query).RespondJson(Page(ordered_json::array()));

    ProcessResult r = Run(c.args);

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.out, c.out);
  }
}

// The fixture fields allowed_modes, package_id, and the group object exercise which members each
// table shows or leaves out.
TEST_F(WafE2E, GroupAndRuleListsAndDetails) {
  ordered_json group = {{"id", "g1"},        {"name", "SQL injection"},        {"description", "Blocks SQLi"},
                        {"mode", "on"},      {"allowed_modes", {"on", "off"}}, {"package_id", "p1"},
                        {"rules_count", 12}, {"modified_rules_count", 3}};
  ordered_json rule = {{"id", "100000"},
                       {"description", "Block <script>"},
                       {"priority", "5"},
                       {"package_id", "p1"},
                       {"group", {{"id", "g1"}, {"name", "XSS"}}},
                       {"mode", "on"},
                       {"allowed_modes", {"on", "off"}}};
  fake_.On("GET", Inside("p1", "groups")).RespondJson(Page(ordered_json::array({group})));
  fake_.On("GET", Inside("p1", "groups", "g1")).RespondJson(Answer(group));
  fake_.On("GET", Inside("p1", "rules")).RespondJson(Page(ordered_json::array({rule})));
  fake_.On("GET", Inside("p1", "rules", "100000")).RespondJson(Answer(rule));

  ProcessResult groups = Run({"waf-groups", "z1", "p1"});
  ProcessResult oneGroup = Run({"waf-group", "z1", "p1", "g1"});
  ProcessResult rules = Run({"waf-rules", "z1", "p1"});
  ProcessResult oneRule = Run({"waf-rule", "z1", "p1", "100000"});

  EXPECT_EQ(groups.out,
            "Listing all WAF groups of package 'p1' ...\n"
            "OK\n"
            "ID   Name            Mode   Number of rules   Number of modified rules   \n"
            "g1   SQL injection   on     12                3   \n");
  EXPECT_EQ(oneGroup.out,
            "Displaying WAF group 'g1' of package 'p1' ...\n"
            "OK\n"
            "                              \n"
            "ID                         g1   \n"
            "Name                       SQL injection   \n"
            "Description                Blocks SQLi   \n"
            "Mode                       on   \n"
            "Number of rules            12   \n"
            "Number of modified rules   3   \n");
  EXPECT_EQ(rules.out,
            "Listing WAF rules of package 'p1' ...\n"
            "OK\n"
            "ID       Description      Mode   Priority   \n"
            "100000   Block <script>   on     5   \n");
  // The rule progress line shows the id without quotes. The detail joins allowed_modes with commas
  // ("on,off") and takes the group's id and name from the nested object.
  EXPECT_EQ(oneRule.out,
            "Displaying WAF rule 100000 of package 'p1' ...\n"
            "OK\n"
            "                  \n"
            "ID             100000   \n"
            "Description    Block <script>   \n"
            "Mode           on   \n"
            "Allowed Mode   on,off   \n"
            "Priority       5   \n"
            "Group ID       g1   \n"
            "Group Name     XSS   \n");
}

// A group mode is sent as {"mode":...}. A rule mode is wrapped by value: on and off go under
// "owasp", and simulate and default go under "quarn".
TEST_F(WafE2E, ModeSetBodiesFollowTheMode) {
  struct Case {
    std::vector<std::string> args;
    std::string path, body, firstLines;
  };
  const Case cases[] = {
      {{"waf-group-mode-set", "z1", "p/1", "g/1", "off"},
       Inside("p/1", "groups", "g/1"),
       R"({"mode":"off"})",
       "Setting WAF group 'g/1' mode to 'off' for package 'p/1' ...\nOK\nWAF group mode was updated "
       "successfully.\n"},
      {{"waf-rule-mode-set", "z1", "p/1", "r/1", "on"},
       Inside("p/1", "rules", "r/1"),
       R"({"owasp":{"mode":"on"}})",
       "Updating a WAF rule mode of package 'p/1' ...\nOK\nWAF rule mode was updated successfully.\n"},
      {{"waf-rule-mode-set", "z1", "p/1", "r/1", "off"},
       Inside("p/1", "rules", "r/1"),
       R"({"owasp":{"mode":"off"}})",
       ""},
      {{"waf-rule-mode-set", "z1", "p/1", "r/1", "simulate"},
       Inside("p/1", "rules", "r/1"),
       R"({"quarn":{"mode":"simulate"}})",
       ""},
      {{"waf-rule-mode-set", "z1", "p/1", "r/1", "default"},
       Inside("p/1", "rules", "r/1"),
       R"({"quarn":{"mode":"default"}})",
       ""},
  };
  // An empty firstLines matches any output, so only the first case for each command checks its
  // messages.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Every case gets the same answer; only the request body and the opening lines are compared.
    fake_.On("PATCH", c.path).RespondJson(Answer({{"id", "x"}, {"mode", "on"}}));

    ProcessResult r = Run(c.args);

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(fake_.Requests("PATCH", c.path).back().body, c.body);
    EXPECT_TRUE(r.out.starts_with(c.firstLines)) << r.out;
  }
}

// The refusal cases: default is a rule mode but not a group mode, and the uppercase "ON" is
// refused for both. The rule-mode message ends with no period.
TEST_F(WafE2E, GroupAndRuleCommandsRefuseBeforeAnyRequest) {
  ExpectRefused({
      {{"waf-groups", "z1"}, "Incorrect Usage. 'DNS_DOMAIN_ID' and 'WAF_PACKAGE_ID' are both required."},
      {{"waf-rules", "z1", "p1", "x"}, "Incorrect Usage. Too many inputs."},
      {{"waf-group", "z1", "p1"},
       "Incorrect Usage. 'DNS_DOMAIN_ID, WAF_PACKAGE_ID, WAF_GROUP_ID' is required."},
      // An empty id would address the whole collection.
      {{"waf-rule", "z1", "p1", ""},
       "Incorrect Usage. 'DNS_DOMAIN_ID, WAF_PACKAGE_ID, WAF_RULE_ID' is required."},
      {{"waf-group", "z1", "p1", "g1", "x"}, "Incorrect Usage. Too many inputs."},
      {{"waf-rule-mode-set", "z1", "p1", "r1"},
       "Incorrect Usage. 'DNS_DOMAIN_ID, WAF_PACKAGE_ID, WAF_RULE_ID, WAF_RULE_MODE' is required."},
      {{"waf-group-mode-set", "z1", "p1", "g1", "on", "x"}, "Incorrect Usage. Too many inputs."},
      {{"waf-group-mode-set", "z1", "p1", "g1", "default"}, "Incorrect Usage. Invalid WAF group mode."},
      {{"waf-group-mode-set", "z1", "p1", "g1", "ON"}, "Incorrect Usage. Invalid WAF group mode."},
      {{"waf-rule-mode-set", "z1", "p1", "r1", "ON"}, "Incorrect Usage. Invalid WAF rule mode"},
  });
}

TEST_F(WafE2E, SettingPrintsItsOwnTable) {
  // Two answers on the same route are given in turn: the first run gets "on", the second gets
  // "auto".
  fake_.On("GET", Setting()).RespondJson(Answer({{"id", "waf"}, {"value", "on"}, {"editable", true}}));
  fake_.On("GET", Setting()).RespondJson(Answer({{"id", "waf"}, {"value", "auto"}}));

  ProcessResult on = Run({"waf-setting", "z1"});
  ProcessResult other = Run({"waf-setting", "z1"});

  ASSERT_EQ(on.exit_status, 0) << on;
  // The value "on" is shown as "On", "auto" is shown as it is, and editable is not shown.
  EXPECT_EQ(on.out,
            "Displaying WAF setting of domain 'z1' ...\n"
            "OK\n"
            "          \n"
            "ID     waf   \n"
            "Mode   On   \n");
  EXPECT_EQ(other.out,
            "Displaying WAF setting of domain 'z1' ...\n"
            "OK\n"
            "          \n"
            "ID     waf   \n"
            "Mode   auto   \n");
}

TEST_F(WafE2E, SettingUpdateSendsOnOrOff) {
  struct Case {
    const char* word;
    const char* value;
    const char* shown;
  };
  // The command word maps to the value sent: waf-enable sends "on", shown as On; waf-disable sends
  // "off", shown as Off.
  for (const auto& c : {Case{"waf-enable", "on", "On"}, Case{"waf-disable", "off", "Off"}}) {
    SCOPED_TRACE(c.word);
    fake_.On("PATCH", Setting()).RespondJson(Answer({{"id", "waf"}, {"value", c.value}}));

    ProcessResult r = Run({"waf-setting-update", "z1", c.word});

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(fake_.Requests("PATCH", Setting()).back().body, std::string(R"({"value":")") + c.value + "\"}");
    EXPECT_EQ(r.out, std::string("Updating WAF setting of domain 'z1' ...\n"
                                 "OK\n"
                                 "WAF setting was updated successfully.\n"
                                 "          \n"
                                 "ID     waf   \n"
                                 "Mode   ") +
                         c.shown + "   \n");
  }
}

TEST_F(WafE2E, SettingCommandsRefuseBeforeAnyRequest) {
  // Only the words waf-enable and waf-disable are accepted, case-sensitive; "on" is refused even
  // though it is the value sent. Extra inputs give the bare "Incorrect Usage.".
  ExpectRefused({
      {{"waf-setting"}, "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
      {{"waf-setting", "z1", "z2"}, "Incorrect Usage."},
      {{"waf-setting-update", "z1"}, "Incorrect Usage. 'DNS_DOMAIN_ID, WAF_MODE' is required."},
      {{"waf-setting-update", "z1", "waf-enable", "x"}, "Incorrect Usage."},
      {{"waf-setting-update", "z1", "on"}, "Incorrect Usage. Invalid WAF setting value"},
      {{"waf-setting-update", "z1", "WAF-ENABLE"}, "Incorrect Usage. Invalid WAF setting value"},
  });
}

TEST_F(WafE2E, WithoutAnInstanceTheSettingCountsFirstTheOthersResolveFirst) {
  // An empty cache object leaves no context instance.
  home_.WriteCache("{}");
  const std::string noInstance =
      "Context instance is not set yet. Use 'ovc quarn instance-set' to set the context instance "
      "before "
      "running commands.";

  // waf-setting with no domain reports its missing argument before the instance. The other
  // commands report the missing instance first, even with a bad mode ("bogus") or no arguments.
  ExpectRefused({
      {{"waf-setting"}, "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
      {{"waf-setting-update", "z1", "bogus"}, noInstance},
      {{"waf-groups"}, noInstance},
      {{"waf-group-mode-set", "z1", "p1", "g1", "bogus"}, noInstance},
  });
}

TEST_F(WafE2E, AServiceFailureFollowsTheProgressLineWithoutOk) {
  // A 404 with an errors array, and a 500 with a non-JSON body "boom".
  fake_.On("GET", Packages("gone")).Respond(404, R"({"success":false,"errors":["no such package"]})");
  fake_.On("PATCH", Setting()).Respond(500, "boom");

  ProcessResult show = Run({"waf-package", "z1", "gone"});
  ProcessResult update = Run({"waf-setting-update", "z1", "waf-disable"});

  EXPECT_EQ(show.exit_status, 1) << show;
  // The progress line is printed first, then FAILED, and the service's error text appears
  // somewhere in the output.
  EXPECT_TRUE(show.out.starts_with("Displaying WAF package 'gone' of domain 'z1' ...\nFAILED\n")) << show.out;
  EXPECT_NE(show.out.find("no such package"), std::string::npos) << show.out;
  EXPECT_EQ(update.exit_status, 1) << update;
  EXPECT_TRUE(update.out.starts_with("Updating WAF setting of domain 'z1' ...\nFAILED\n")) << update.out;
  // No OK may appear anywhere after the failed update.
  EXPECT_EQ(update.out.find("OK"), std::string::npos) << update.out;
}

TEST_F(WafE2E, HelpShowsTheChoicesAndTheUsageLine) {
  ProcessResult set = Run({"help", "waf-package-set"});
  ProcessResult setting = Run({"help", "waf-setting-update"});

  ASSERT_EQ(set.exit_status, 0) << set;
  // The usage line must match exactly, including the two spaces after --sensitivity.
  EXPECT_NE(set.out.find("waf-package-set DNS_DOMAIN_ID OWASP_PACKAGE_ID [--sensitivity  SENSITIVITY] "
                         "[--action-mode ACTION_MODE] [-i, --instance INSTANCE_NAME] [--output FORMAT]"),
            std::string::npos)
      << set.out;
  EXPECT_NE(
      set.out.find("Valid values for \"The sensitivity of the firewall package.\" are \"high\", \"medium\", "
                   "\"low\", \"off\"."),
      std::string::npos)
      << set.out;
  ASSERT_EQ(setting.exit_status, 0) << setting;
  EXPECT_NE(
      setting.out.find("WAF_MODE is the mode of WAF setting. Valid values: \"waf-enable\", \"waf-disable\"."),
      std::string::npos)
      << setting.out;
  // waf-setting-update offers no --output option, so its help must not mention it.
  EXPECT_EQ(setting.out.find("--output"), std::string::npos) << setting.out;
}

}  // namespace
