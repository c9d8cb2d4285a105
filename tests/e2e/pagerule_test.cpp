// The page rule commands end to end: the real binary against the fake
// service, with the context instance in the cache file.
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
using testsupport::ProcessResult;

class PageRuleE2E : public testsupport::E2ETest {
 protected:
  PageRuleE2E() {
    auto instance = quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(kSpec, "c1"));
    home_.WriteCache(quarn::context::EncodeCache(
        {{kSpec.name, instance}, {std::string(quarn::context::CONTEXT_INSTANCE_KEY), instance}}));
  }

  /// The zone's page rules path as the service sees it; an id is one encoded segment.
  static std::string Rules(const std::string& id = "") {
    std::string path = "/v1/" + testsupport::InstanceCrn(kSpec) + "/zones/z1/pagerules";
    return id.empty() ? path : path + "/" + testsupport::PercentEncode(id);
  }

  static inline const testsupport::InstanceSpec kSpec{"pagerule-e2e"};
};

using testsupport::Answer;

ordered_json Target(const std::string& pattern) {
  return {{"target", "url"}, {"constraint", {{"operator", "matches"}, {"value", pattern}}}};
}

// A rule with one action of each kind of value the view treats apart.
const ordered_json kPageRule = {
    {"id", "rule-1"},
    {"targets", {Target("*example.com/images/*")}},
    {"actions",
     {{{"id", "always_use_https"}},
      {{"id", "browser_cache_ttl"}, {"value", 14400.9}},
      {{"id", "edge_cache_ttl"}, {"value", 7200}},
      {{"id", "minify"}, {"value", {{"html", "on"}, {"css", "off"}, {"js", "on"}}}},
      {{"id", "forwarding_url"}, {"value", {{"url", "https://www.example.com/$1"}, {"status_code", 301}}}},
      {{"id", "security_level"}, {"value", "medium"}},
      {{"id", "resolve_override"}, {"value", {{"unexpected", true}}}}}},
    {"status", "active"},
    {"priority", 2},
    {"created_on", "2024-01-02T03:04:05Z"},
    {"modified_on", "2024-01-02T03:04:05Z"},
};

const char* const kRuleView =
    "Page rule ID: rule-1\n"
    "Targets: *example.com/images/*\n"
    "Status: active\n"
    "Priority: 2\n"
    "Action ID           Value   \n"
    "always_use_https       \n"
    "browser_cache_ttl   14400   \n"
    "edge_cache_ttl      7200   \n"
    "minify              html: on, css: off, js:on   \n"
    "forwarding_url      url: https://www.example.com/$1, status_code: 301   \n"
    "security_level      medium   \n"
    "resolve_override    {\"unexpected\":true}   \n";

TEST_F(PageRuleE2E, CreateAndUpdateSendTheJsonAsTypedAndShowTheRule) {
  const std::string body = "{ \"targets\": [ {\"target\": \"url\"} ],\n  \"actions\": [], \"x\": 1.50 }";
  fake_.On("POST", Rules()).RespondJson(Answer(kPageRule));
  fake_.On("PUT", Rules("rule-1")).RespondJson(Answer(kPageRule));

  ProcessResult create = Run({"page-rule-create", "z1", "-s", body});
  ProcessResult update = Run({"page-rule-update", "z1", "rule-1", "--json-str", body});

  ASSERT_EQ(create.exit_status, 0) << create;
  EXPECT_EQ(fake_.Requests("POST", Rules())[0].body, body);
  EXPECT_EQ(create.out, std::string("Creating page rule for domain 'z1' ...\nOK\n") + kRuleView);
  ASSERT_EQ(update.exit_status, 0) << update;
  EXPECT_EQ(fake_.Requests("PUT", Rules("rule-1"))[0].body, body);
  EXPECT_EQ(update.out, std::string("Updating page rule 'rule-1' ...\nOK\n") + kRuleView);
}

TEST_F(PageRuleE2E, CreateFromAFileSendsItCompactedAndPrintsOnlyJson) {
  home_.WriteFile("rule.json", "{\n  \"status\": \"active\",\n  \"priority\": 1\n}\n");
  fake_.On("POST", Rules()).RespondJson(Answer(kPageRule));

  ProcessResult r = Run({"page-rule-create", "z1", "-j", home_.path() + "/rule.json", "--output", "json"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(fake_.Requests("POST", Rules())[0].body, R"({"status":"active","priority":1})");
  auto printed = ordered_json::parse(r.out);
  EXPECT_EQ(printed["id"], "rule-1");
  EXPECT_EQ(printed["actions"][3]["value"]["js"], "on");
  EXPECT_EQ(r.out.substr(0, 25), "{\n    \"id\": \"rule-1\",\n   ");
}

TEST_F(PageRuleE2E, ShowAddressesAnIdWithSlashAndQuestionMarkAsOneSegment) {
  const std::string id = "../dns_records/R1?x";
  fake_.On("GET", Rules(id)).RespondJson(Answer(kPageRule));

  ProcessResult r = Run({"page-rule", "z1", id});

  ASSERT_EQ(r.exit_status, 0) << r;
  auto sent = fake_.Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, Rules(id));
  EXPECT_EQ(r.out, "Getting page rule '" + id + "' ...\nOK\n" + kRuleView);
}

TEST_F(PageRuleE2E, DeleteNamesTheTypedIdWithoutAsking) {
  auto other = kPageRule;
  other["id"] = "someone-else";
  fake_.On("DELETE", Rules("rule/1")).RespondJson(Answer(other));

  ProcessResult r = Run({"page-rule-delete", "z1", "rule/1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, "Deleting page rule 'rule/1' ...\nOK\nPage rule 'rule/1' was deleted.\n");
}

TEST_F(PageRuleE2E, ListShowsTheFirstTargetOfEachRule) {
  auto second = kPageRule;
  second["id"] = "rule-2";
  second["targets"] = {Target("b.example.com/*"), Target("ignored")};
  second["status"] = "disabled";
  second["priority"] = 10;
  fake_.On("GET", Rules()).RespondJson(Answer({kPageRule, second}));

  ProcessResult r = Run({"page-rules", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "Listing page rules for domain 'z1' ...\n"
            "OK\n"
            "ID       Target                  Status     Priority   \n"
            "rule-1   *example.com/images/*   active     2   \n"
            "rule-2   b.example.com/*         disabled   10   \n");
}

TEST_F(PageRuleE2E, AnEmptyListPrintsNoHeaderAndJsonOnlyTheList) {
  fake_.On("GET", Rules()).Times(2).RespondJson(Answer(ordered_json::array()));

  ProcessResult table = Run({"page-rules", "z1"});
  ProcessResult json = Run({"page-rules", "z1", "--output", "JSON"});

  ASSERT_EQ(table.exit_status, 0) << table;
  EXPECT_EQ(table.out, "Listing page rules for domain 'z1' ...\nOK\n");
  ASSERT_EQ(json.exit_status, 0) << json;
  EXPECT_EQ(json.out, "[]\n");
}

TEST_F(PageRuleE2E, UsageErrorsComeBeforeAnyRequestInTheirOrder) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"page-rule-create", "--output", "table", "z1", "-s", "bare"},
       "Unknow output format, only JSON is supported now."},
      {{"page-rule-create", "z1"}, "Incorrect Usage. Either 'json-str' or 'json-file' is needed."},
      {{"page-rule-create", "-s", "bare"}, "Unable to parse JSON"},
      {{"page-rule-create", "-s", "{}"}, "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
      {{"page-rule-update", "z1", "-s", "{}"},
       "Incorrect Usage. 'DNS_DOMAIN_ID' and 'PAGE_RULE_ID' are both required."},
      {{"page-rule-delete", "z1"}, "Incorrect Usage. 'DNS_DOMAIN_ID' and 'PAGE_RULE_ID' are both required."},
      {{"page-rule", "z1", "p1", "p2"}, "Incorrect Usage. Too many inputs."},
      {{"page-rules"}, "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\n" + c.out + "\n\n");
  }
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(PageRuleE2E, AServiceErrorFollowsTheProgressLineWithoutOk) {
  fake_.On("DELETE", Rules("gone")).Respond(404, R"({"success":false,"errors":["no such rule"]})");

  ProcessResult r = Run({"page-rule-delete", "z1", "gone"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.starts_with("Deleting page rule 'gone' ...\nFAILED\n")) << r.out;
  EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("no such rule"), std::string::npos) << r.out;
}

TEST_F(PageRuleE2E, CreateAndUpdateShowTheSameJsonHelp) {
  ProcessResult create = Run({"help", "page-rule-create"});
  ProcessResult update = Run({"help", "page-rule-update"});

  ASSERT_EQ(create.exit_status, 0) << create;
  auto help = [](const std::string& out) {
    auto at = out.find("The JSON data describing a page rule.");
    return at == std::string::npos ? std::string() : out.substr(at, out.find("--json-file", at) - at);
  };
  ASSERT_NE(help(create.out), "") << create.out;
  EXPECT_EQ(help(create.out), help(update.out));
  EXPECT_NE(create.out.find("\"bypass_cache_on_cookie\""), std::string::npos) << create.out;
  EXPECT_NE(create.out.find("And some actions are limited to Enterprise plan:"), std::string::npos);
}

}  // namespace
