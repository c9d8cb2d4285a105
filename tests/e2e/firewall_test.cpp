// The firewall rule and event commands end to end: the real binary against
// the fake service, with the context instance in the cache file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plugin/context/context.hpp"
#include "plugin/models/instance.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/instance_discovery.hpp"

namespace {

using testsupport::PercentEncode;
using testsupport::ProcessResult;

using testsupport::Answer;

// kAccessRule is an access rule as the service returns it. Its scope type is "zone", which the
// table shows as "domain", and allowed_modes appears only in JSON output.
const nlohmann::ordered_json kAccessRule = {
    {"id", "ar-1"},
    {"notes", "office"},
    {"allowed_modes", {"block", "challenge"}},
    {"mode", "block"},
    {"scope", {{"id", "s1"}, {"type", "zone"}}},
    {"configuration", {{"target", "ip"}, {"value", "192.0.2.1"}}},
    {"created_on", "2024-02-03T04:05:06Z"},
    {"modified_on", "2024-02-03T04:05:06Z"},
};

class FirewallE2E : public testsupport::E2ETest {
 protected:
  FirewallE2E() {
    auto instance = quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(kSpec, "c1"));
    // As in the domain settings tests, the instance is cached under its own name and under the
    // context key, so commands without -i use fw-e2e.
    home_.WriteCache(quarn::context::EncodeCache(
        {{kSpec.name, instance}, {std::string(quarn::context::CONTEXT_INSTANCE_KEY), instance}}));
  }

  /// Runs the plug-in as the host starts it.
  ProcessResult Run(const std::vector<std::string>& args) {
    // This hides E2ETest::Run, so every call in these tests sets the two environment variables.
    // The help tests expect usage lines that begin with "ovc quarn".
    return E2ETest::Run(
        args,
        testsupport::RunOptions().Env("ORVANECLOUD_CLI", "ovc").Env("ORVANECLOUD_PLUGIN_NAMESPACE", "quarn"));
  }

  /// The instance's path as the service sees it.
  static std::string Instance() { return "/v1/" + testsupport::InstanceCrn(kSpec); }
  /// A zone's rules of one kind, or one rule; ids are one encoded segment.
  static std::string Rules(const std::string& kind, const std::string& id = "") {
    // The kind is a path piece such as "access_rules/rules" or "ua_rules", not the -t name the
    // user types.
    std::string path = Instance() + "/zones/z1/firewall/" + kind;
    // An empty id gives the collection path. Any other id is percent-encoded into one segment, so
    // "r/1" or "x/../y?z" cannot add path parts or start a query.
    return id.empty() ? path : path + "/" + PercentEncode(id);
  }

  static inline const testsupport::InstanceSpec kSpec{"fw-e2e"};
};

TEST_F(FirewallE2E, EachKindsRequestsGoToItsPathWithItsMethod) {
  // The body contains a newline and extra spaces. wantBody is this same string, so the request
  // must carry it as typed rather than re-encoded.
  const std::string body = "{ \"mode\": \"challenge\",\n \"notes\": \"n\" }";
  struct Case {
    std::vector<std::string> args;
    const char* method;
    std::string path;
    std::string wantBody;
    std::string progress;
  };
  // Access rules are updated with PATCH, while ua-rules and lockdowns use PUT. The -t names with
  // hyphens map to paths with underscores. Only the access-rule create progress line names the
  // service instance.
  const Case cases[] = {
      {{"firewall-create", "-t", "access-rules", "-d", "z1", "-s", body},
       "POST",
       Rules("access_rules/rules"),
       body,
       "Creating Firewall access rule for domain 'z1' in service instance 'fw-e2e' ..."},
      {{"firewall-create", "-t", "ua-rules", "-d", "z1", "-s", body},
       "POST",
       Rules("ua_rules"),
       body,
       "Creating Firewall user agent blocking rule for domain 'z1' ..."},
      {{"firewall-create", "-t", "lockdowns", "-d", "z1", "-s", body},
       "POST",
       Rules("lockdowns"),
       body,
       "Creating Firewall lockdowns rule for domain 'z1' ..."},
      {{"firewall-update", "r/1", "-t", "access-rules", "-d", "z1", "-s", body},
       "PATCH",
       Rules("access_rules/rules", "r/1"),
       body,
       "Updating Firewall access rule 'r/1' for domain 'z1' ..."},
      {{"firewall-update", "r1", "-t", "ua-rules", "-d", "z1", "-s", body},
       "PUT",
       Rules("ua_rules", "r1"),
       body,
       "Updating Firewall user agent blocking rule 'r1' for domain 'z1' ..."},
      {{"firewall-update", "r1", "-t", "lockdowns", "-d", "z1", "-s", body},
       "PUT",
       Rules("lockdowns", "r1"),
       body,
       "Updating Firewall lockdowns rule 'r1' for domain 'z1' ..."},
      {{"firewall", "r1", "-t", "access-rules", "-d", "z1"},
       "GET",
       Rules("access_rules/rules", "r1"),
       "",
       "Getting Firewall access rule 'r1' for domain 'z1' ..."},
      {{"firewall", "x/../y?z", "-t", "ua-rules", "-d", "z1"},
       "GET",
       Rules("ua_rules", "x/../y?z"),
       "",
       "Getting Firewall user agent blocking rule 'x/../y?z' for domain 'z1' ..."},
      {{"firewall", "r1", "-t", "lockdowns", "-d", "z1"},
       "GET",
       Rules("lockdowns", "r1"),
       "",
       "Getting Firewall lockdowns rule 'r1' for domain 'z1' ..."},
      {{"firewall-delete", "r1", "-t", "access-rules", "-d", "z1"},
       "DELETE",
       Rules("access_rules/rules", "r1"),
       "",
       "Deleting Firewall access rule 'r1' for domain 'z1' ..."},
      {{"firewall-delete", "r1", "-t", "ua-rules", "-d", "z1"},
       "DELETE",
       Rules("ua_rules", "r1"),
       "",
       "Deleting Firewall user agent blocking rule 'r1' for domain 'z1' ..."},
      {{"firewall-delete", "r1", "-t", "lockdowns", "-d", "z1"},
       "DELETE",
       Rules("lockdowns", "r1"),
       "",
       "Deleting Firewall lockdowns rule 'r1' for domain 'z1' ..."},
  };
  for (const auto& c : cases) {
    // The trace labels each case by its command and its -t value.
    SCOPED_TRACE(c.args[0] + " " + c.args[2]);
    // Every kind is answered with kAccessRule; these cases check only the method, the path, the
    // body and the progress line.
    fake_.On(c.method, c.path).RespondJson(Answer(kAccessRule));

    ProcessResult r = Run(c.args);

    ASSERT_EQ(r.exit_status, 0) << r;
    auto sent = fake_.Requests(c.method, c.path);
    // Each case must send exactly one request to its own path with its own method.
    ASSERT_EQ(sent.size(), 1u) << fake_.Describe();
    EXPECT_EQ(sent[0].body, c.wantBody);
    EXPECT_TRUE(r.out.starts_with(c.progress + "\nOK\n")) << r.out;
  }
}

TEST_F(FirewallE2E, AnAccessRuleWithoutDomainBelongsToTheInstance) {
  // Without -d, access rules live directly under the instance, with no zones part in the path.
  const std::string rules = Instance() + "/firewall/access_rules/rules";
  fake_.On("POST", rules).RespondJson(Answer(kAccessRule));
  fake_.On("PATCH", rules + "/ar-1").RespondJson(Answer(kAccessRule));
  // DELETE is answered with an empty body.
  fake_.On("DELETE", rules + "/ar-1").Respond(200, "");

  ProcessResult create = Run({"firewall-create", "-t", "access-rules", "-s", R"({"mode":"block"})"});
  ProcessResult update = Run({"firewall-update", "ar-1", "-t", "access-rules", "-s", R"({"notes":"x"})"});
  ProcessResult remove = Run({"firewall-delete", "ar-1", "-t", "access-rules"});

  ASSERT_EQ(create.exit_status, 0) << create;
  // Create prints the rule as a table. Its fields come in a fixed order that differs from the
  // answer's, allowed_modes is left out, the scope type "zone" is shown as "domain", and nested
  // fields are indented by four spaces.
  EXPECT_EQ(create.out,
            "Creating Firewall access rule for service instance 'fw-e2e' ...\n"
            "OK\n"
            "                   \n"
            "ID              ar-1   \n"
            "Scope              \n"
            "    Type        domain   \n"
            "Mode            block   \n"
            "Created On      2024-02-03 04:05:06 +0000 UTC   \n"
            "Modified On     2024-02-03 04:05:06 +0000 UTC   \n"
            "Configuration      \n"
            "    Target      ip   \n"
            "    Value       192.0.2.1   \n"
            "Notes           office   \n");
  // The JSON string given with -s is sent as it is.
  EXPECT_EQ(fake_.Requests("POST", rules)[0].body, R"({"mode":"block"})");
  ASSERT_EQ(update.exit_status, 0) << update;
  EXPECT_TRUE(
      update.out.starts_with("Updating Firewall access rule 'ar-1' for service instance 'fw-e2e' ...\nOK\n"))
      << update.out;
  ASSERT_EQ(remove.exit_status, 0) << remove;
  // Delete prints nothing after OK.
  EXPECT_EQ(remove.out, "Deleting Firewall access rule 'ar-1' for service instance 'fw-e2e' ...\nOK\n");
}

TEST_F(FirewallE2E, ShowAsJsonPrintsOnlyTheConvertedRule) {
  // The description contains angle brackets, and the answer carries created_on.
  fake_.On("GET", Rules("lockdowns", "l1"))
      .RespondJson(Answer({{"id", "l1"},
                           {"description", "<api>"},
                           {"urls", {"api.example.com/*"}},
                           {"configurations", {{{"target", "ip"}, {"value", "192.0.2.1"}}}},
                           {"paused", false},
                           {"created_on", "2024-02-03T04:05:06Z"}}));

  ProcessResult r = Run({"firewall", "l1", "-t", "lockdowns", "-d", "z1", "--output", "json"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "{\n"
            "    \"id\": \"l1\",\n"
            "    \"description\": \"\\u003capi\\u003e\",\n"
            "    \"urls\": [\n"
            "        \"api.example.com/*\"\n"
            "    ],\n"
            "    \"configurations\": [\n"
            "        {\n"
            "            \"target\": \"ip\",\n"
            "            \"value\": \"192.0.2.1\"\n"
            "        }\n"
            "    ],\n"
            "    \"paused\": false\n"
            "}\n");
}

TEST_F(FirewallE2E, ListSendsItsPagingAndShowsTheConvertedList) {
  struct Case {
    const char* name;
    std::vector<std::string> paging;
    std::string query;
  };
  // With no options only per_page=20 is sent. page is sent only when given, and 5, the smallest
  // allowed page size, passes.
  const Case cases[] = {
      {"defaults", {}, "per_page=20"},
      {"both options", {"--page", "2", "--per-page", "50"}, "page=2&per_page=50"},
      {"the smallest page", {"--per-page", "5"}, "per_page=5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = Answer({{{"id", "u1"}, {"description", "bots"}, {"paused", true}, {"mode", "block"}}});
    answer["result_info"] = {{"page", 1}, {"per_page", 20}, {"count", 1}, {"total_count", 1}};
    // The handler matches only the expected query. result_info's per_page of 20 has no effect on
    // the table in any of the cases.
    fake_.On("GET", Rules("ua_rules")).Query(c.query).RespondJson(answer);
    std::vector<std::string> args = {"firewalls", "-t", "ua-rules", "-d", "z1"};
    args.insert(args.end(), c.paging.begin(), c.paging.end());

    ProcessResult r = Run(args);

    ASSERT_EQ(r.exit_status, 0) << r;
    // The list table shows ID, Description and Paused; mode is not shown.
    EXPECT_EQ(r.out,
              "Getting Firewall user agent blocking rules for domain 'z1' ...\n"
              "OK\n"
              "ID   Description   Paused   \n"
              "u1   bots          true   \n");
  }

  // Without -d the access rules are listed at instance level with the default page size.
  fake_.On("GET", Instance() + "/firewall/access_rules/rules")
      .Query("per_page=20")
      .RespondJson(Answer(nlohmann::ordered_json::array({kAccessRule})));
  ProcessResult json = Run({"firewalls", "-t", "access-rules", "--output", "JSON"});
  ASSERT_EQ(json.exit_status, 0) << json;
  auto printed = nlohmann::ordered_json::parse(json.out);
  ASSERT_TRUE(printed.is_array()) << json.out;
  // Unlike the table, JSON output keeps the scope as the service gave it, including the type
  // "zone", and keeps allowed_modes.
  EXPECT_EQ(printed[0]["scope"], kAccessRule["scope"]);
  EXPECT_EQ(printed[0]["allowed_modes"], kAccessRule["allowed_modes"]);
}

TEST_F(FirewallE2E, ChecksComeInEachCommandsOrder) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // -t is checked before -d, and type names are case-sensitive. The output format is checked
  // before the JSON input, which is checked only after the progress line. Any extra argument, even
  // an empty string, counts as too many inputs. --per-page is checked against 5: "04" and the last
  // value given, "+3", fail and are quoted as typed.
  const Case cases[] = {
      {{"firewall-create", "-s", "{}"}, "FAILED\nIncorrect Usage. '-t TYPE' is required.\n\n"},
      {{"firewall-create", "-t", "ua-rules", "-s", "{}"},
       "FAILED\nIncorrect Usage. '-d DNS_DOMAIN_ID' is required.\n\n"},
      {{"firewall-create", "-t", "Access-Rules", "-s", "{}"},
       "FAILED\nUnknow Firewall type Access-Rules\n\n"},
      {{"firewall-create", "-t", "lockdowns", "-d", "z1", "--output", "yaml"},
       "FAILED\nUnknow output format, only JSON is supported now.\n\n"},
      // The JSON input is checked after the progress line.
      {{"firewall-create", "-t", "lockdowns", "-d", "z1"},
       "Creating Firewall lockdowns rule for domain 'z1' ...\n"
       "FAILED\nIncorrect Usage. Either 'json-str' or 'json-file' is needed.\n\n"},
      {{"firewall-create", "-t", "access-rules", "-s", "{"},
       "Creating Firewall access rule for service instance 'fw-e2e' ...\nFAILED\nUnable to parse JSON\n\n"},
      // The rule id comes first in update and show.
      {{"firewall-update", "-t", "nothing"}, "FAILED\nIncorrect Usage. 'FIREWALL_RULE_ID' is required.\n\n"},
      {{"firewall", "a", "b"}, "FAILED\nIncorrect Usage. Too many inputs.\n\n"},
      {{"firewall", "r1", "-t", "lockdowns"}, "FAILED\nIncorrect Usage. '-d DNS_DOMAIN_ID' is required.\n\n"},
      {{"firewall-delete", "r1"}, "FAILED\nIncorrect Usage. '-t TYPE' is required.\n\n"},
      {{"firewalls", "-t", "ua_rules", "-d", "z1"}, "FAILED\nUnknow Firewall type ua_rules\n\n"},
      {{"firewall-events"}, "FAILED\nIncorrect Usage. 'DNS_DOMAIN_ID' is required.\n\n"},
      {{"firewall-events", "z1", "z2"}, "FAILED\nIncorrect Usage. Too many inputs.\n\n"},
      // The commands without an argument take none: the domain is an option.
      {{"firewall-create", "-t", "access-rules", "z1", "-s", R"({"mode":"block"})"},
       "FAILED\nIncorrect Usage. Too many inputs.\n\n"},
      {{"firewalls", "-t", "access-rules", "z1"}, "FAILED\nIncorrect Usage. Too many inputs.\n\n"},
      {{"firewalls", "-t", "ua-rules", "-d", "z1", ""}, "FAILED\nIncorrect Usage. Too many inputs.\n\n"},
      // A page holds at least five rules.
      {{"firewalls", "-t", "ua-rules", "-d", "z1", "--per-page", "4"},
       "FAILED\nIncorrect Usage. The value \"4\" is not valid for \"--per-page\". It must be at least "
       "5.\n\n"},
      {{"firewalls", "-t", "access-rules", "--per-page", "0"},
       "FAILED\nIncorrect Usage. The value \"0\" is not valid for \"--per-page\". It must be at least "
       "5.\n\n"},
      {{"firewalls", "-t", "access-rules", "--per-page=-20"},
       "FAILED\nIncorrect Usage. The value \"-20\" is not valid for \"--per-page\". It must be at least "
       "5.\n\n"},
      // The value is quoted as typed, the last one given.
      {{"firewalls", "-t", "access-rules", "--per-page", "04"},
       "FAILED\nIncorrect Usage. The value \"04\" is not valid for \"--per-page\". It must be at least "
       "5.\n\n"},
      {{"firewalls", "-t", "access-rules", "--per-page", "50", "--per-page=+3"},
       "FAILED\nIncorrect Usage. The value \"+3\" is not valid for \"--per-page\". It must be at least "
       "5.\n\n"},
  };
  for (const auto& c : cases) {
    // The trace adds the third argument only when there is one, because some cases have just one
    // or two.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 2 ? c.args[2] : ""));
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, c.out);
  }
  // Every case fails before any request is sent.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(FirewallE2E, AServiceFailureFollowsTheProgressLineWithoutOk) {
  // The service answers with a 404 and an error body.
  fake_.On("DELETE", Rules("lockdowns", "gone"))
      .Respond(404, R"({"success":false,"errors":[{"code":1,"message":"no"}]})");

  ProcessResult r = Run({"firewall-delete", "gone", "-t", "lockdowns", "-d", "z1"});

  EXPECT_EQ(r.exit_status, 1) << r;
  // FAILED follows the progress line, and OK never appears anywhere in the output.
  EXPECT_TRUE(r.out.starts_with("Deleting Firewall lockdowns rule 'gone' for domain 'z1' ...\nFAILED\n"))
      << r.out;
  EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
}

TEST_F(FirewallE2E, AnAnswerThatSaysSuccessFalseIsAFailure) {
  // The HTTP status is a success, but the body says success is false and carries one error.
  const nlohmann::ordered_json refused = {{"success", false},
                                          {"errors", {{{"code", 10001}, {"message", "no such rule"}}}},
                                          {"messages", nlohmann::ordered_json::array()},
                                          {"result", nullptr}};
  fake_.On("GET", Rules("ua_rules", "u1")).RespondJson(refused);

  ProcessResult r = Run({"firewall", "u1", "-t", "ua-rules", "-d", "z1"});

  EXPECT_EQ(r.exit_status, 1) << r;
  // The failure is printed as the error's code and message, after a line saying that the service
  // reported the request as failed.
  EXPECT_EQ(r.out,
            "Getting Firewall user agent blocking rule 'u1' for domain 'z1' ...\n"
            "FAILED\n"
            "The service answered that the request failed:\n10001: no such rule\n\n");
}

TEST_F(FirewallE2E, TypedHelpShowsTheVariantOfTheKind) {
  struct Case {
    std::vector<std::string> args;
    // name is the text the help shows on the line under "NAME:".
    std::string name;  // after "NAME:"
    std::string usage;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // ld is the optional-fields line, shared by the lockdown create and update help.
  const std::string ld = "The optional fields are \"paused\", \"description\", \"urls\", \"configurations\".";
  // Access rules show -d in brackets as optional, while ua-rules and lockdowns require it in
  // parentheses. An unknown type such as "Lockdowns", a command with no typed help (delete,
  // firewalls), or "-t=ua-rules" all give the ordinary help. absent lists text that must not
  // appear.
  const Case cases[] = {
      {{"help", "firewall-create", "-t", "access-rules"},
       "quarnline firewall-create -t access-rules - Create a new firewall access rule.",
       "quarn firewall-create -t access-rules [-d --domain DNS_DOMAIN_ID] (-s, --json-str JSON_STR | -j, "
       "--json-file JSON_FILE) [-i, --instance INSTANCE_NAME] [--output FORMAT]",
       {"DNS Domain ID. If not set, this is an instance level firewall access rule.",
        "The required fields in JSON data are \"mode\", \"notes\".",
        "The optional fields are \"configuration\".", "\"target\": \"ip\""},
       {"ARGUMENTS:", "-t value"}},
      {{"help", "firewall-create", "-t", "ua-rules"},
       "quarnline firewall-create -t ua-rules - Create a new user-agent rule for a given domain under a "
       "service "
       "instance.",
       "quarn firewall-create -t ua-rules (-d --domain DNS_DOMAIN_ID) (-s, --json-str JSON_STR | -j, "
       "--json-file JSON_FILE) [-i, --instance INSTANCE_NAME] [--output FORMAT]",
       {"The required fields in JSON data are \"mode\".",
        "The optional fields are \"paused\", \"description\", \"configuration\".", "\"target\": \"ua\""},
       {"instance level"}},
      {{"help", "firewall-create", "-t", "lockdowns"},
       "quarnline firewall-create -t lockdowns - Create a new lockdown rule for a given domain under a "
       "service "
       "instance.",
       "quarn firewall-create -t lockdowns (-d --domain DNS_DOMAIN_ID) (-s, --json-str JSON_STR | -j, "
       "--json-file JSON_FILE) [-i, --instance INSTANCE_NAME] [--output FORMAT]",
       {ld, "\"target\": \"ip_range\""},
       {"required fields"}},
      {{"help", "firewall-update", "--type", "access-rules"},
       "quarnline firewall-update -t access-rules - Update a firewall access rule.",
       "quarn firewall-update FIREWALL_RULE_ID -t access-rules [-d --domain DNS_DOMAIN_ID] (-s, --json-str "
       "JSON_STR | -j, --json-file JSON_FILE) [-i, --instance INSTANCE_NAME] [--output FORMAT]",
       {"FIREWALL_RULE_ID is the id of firewall rule.", "\"mode\": \"challenge\""},
       {"\"configuration\": {"}},
      {{"help", "firewall-update", "-t", "ua-rules"},
       "quarnline firewall-update -t ua-rules - Update a new user-agent rule for a given domain under a "
       "service "
       "instance.",
       "quarn firewall-update FIREWALL_RULE_ID -t ua-rules (-d --domain DNS_DOMAIN_ID) (-s, --json-str "
       "JSON_STR "
       "| -j, --json-file JSON_FILE) [-i, --instance INSTANCE_NAME] [--output FORMAT]",
       {"\"target\": \"ua\""},
       {}},
      {{"help", "firewall-update", "-t", "lockdowns"},
       "quarnline firewall-update -t lockdowns - Update a new lockdown rule for a given domain under a "
       "service "
       "instance.",
       "quarn firewall-update FIREWALL_RULE_ID -t lockdowns (-d --domain DNS_DOMAIN_ID) (-s, --json-str "
       "JSON_STR "
       "| -j, --json-file JSON_FILE) [-i, --instance INSTANCE_NAME] [--output FORMAT]",
       {ld},
       {"required fields"}},
      // The ordinary help: no such variant, no table for the command, an
      // empty table, a variant joined with "=".
      {{"help", "firewall-create", "-t", "Lockdowns"},
       "quarnline firewall-create - Create a new firewall rule.",
       "quarn firewall-create (-t, --type Type) (-s, --json-str JSON_STR | -j, --json-file JSON_FILE) [-d "
       "--domain DNS_DOMAIN_ID] [-i, --instance INSTANCE_NAME] [--output FORMAT]",
       {"Enter 'ovc quarn help firewall-create -t [type]' for details JSON data format."},
       {"Sample JSON data:"}},
      {{"help", "firewall-delete", "-t", "ua-rules"},
       "quarnline firewall-delete - Delete a firewall rule by id.",
       "quarn firewall-delete FIREWALL_RULE_ID (-t, --type Type) [-d --domain DNS_DOMAIN_ID] [-i, --instance "
       "INSTANCE_NAME]",
       {"Valid values for \"Type of firewall rule to delete.\" are \"access-rules\", \"lockdowns\", "
        "\"ua-rules\".",
        "Lock access to URLs in this domain to only permitted addresses or address ranges."},
       {"--output"}},
      {{"help", "firewalls", "-t", "ua-rules"},
       "quarnline firewalls - List firewall rules.",
       "quarn firewalls (-t, --type Type) [-d --domain DNS_DOMAIN_ID] [-i, --instance INSTANCE_NAME] "
       "[--output "
       "FORMAT]",
       {"Maximum number of access rules per page. The minimum value is 5. (default: 20)"},
       {}},
      {{"help", "firewall-update", "-t=ua-rules"},
       "quarnline firewall-update - Update a firewall rule.",
       "quarn firewall-update FIREWALL_RULE_ID (-t, --type Type) (-s, --json-str JSON_STR | -j, --json-file "
       "JSON_FILE) [-d --domain DNS_DOMAIN_ID] [-i, --instance INSTANCE_NAME] [--output FORMAT]",
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    ProcessResult r = Run(c.args);

    // Help exits with status 0 in every case.
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_NE(r.out.find("NAME: \n   " + c.name + "\n"), std::string::npos) << r.out;
    // The usage line is prefixed with the "ovc" set in ORVANECLOUD_CLI.
    EXPECT_NE(r.out.find("USAGE: \n   ovc " + c.usage + "\n"), std::string::npos) << r.out;
    for (const auto& text : c.present)
      EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    for (const auto& text : c.absent) EXPECT_EQ(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  }
}

TEST_F(FirewallE2E, EventsAskForTheFirstPageOnceAsTableAndAsJson) {
  const std::string events = Instance() + "/zones/z1/firewall/events";
  auto answer = Answer({{{"id", "e1"},
                         {"occurred_at", "2024-01-02T03:04:05Z"},
                         {"zoraruzura_location", "AMS"},
                         {"ip", "192.0.2.9"},
                         {"country", "NL"},
                         {"action", "block"},
                         {"method", "GET"},
                         {"host", "example.com"},
                         {"uri", "/a"},
                         {"protocol", "HTTP/2"},
                         {"type", "waf"},
                         {"user_agent", "curl/8"},
                         {"triggered_rule_ids", {"r1", "r2"}}}});
  answer["result_info"] = {{"next_page_id", "n2"}};
  // Only page=1 is answered, and Times(2) covers the table run and the JSON run.
  fake_.On("GET", events).Query("page=1").Times(2).RespondJson(answer);

  ProcessResult table = Run({"firewall-events", "z1"});
  ProcessResult json = Run({"firewall-events", "z1", "--output", "json"});

  ASSERT_EQ(table.exit_status, 0) << table;
  // The table has two columns, event details and request details. Header joins the method, host
  // and uri, and the triggered rule ids are joined by commas without spaces.
  EXPECT_EQ(table.out,
            "Getting firewall events of domain 'z1' ...\n"
            "OK\n"
            "Event Details                Request Details   \n"
            "Time: 2024-01-02T03:04:05Z   Header: GET example.com/a   \n"
            "Data Center: AMS             URI: /a   \n"
            "IP Address: 192.0.2.9        Protocol: HTTP/2   \n"
            "Country: NL                  Firewall Type: waf   \n"
            "Action Taken: block          User Agent: curl/8   \n"
            "Event ID: e1                 Host: example.com   \n"
            "Triggered Rule: r1,r2           \n"
            "                                \n");
  ASSERT_EQ(json.exit_status, 0) << json;
  auto printed = nlohmann::ordered_json::parse(json.out);
  // JSON output prints the whole answer, including result_info and success, and no OK line.
  EXPECT_EQ(printed["result_info"]["next_page_id"], "n2");
  EXPECT_EQ(printed["success"], true);
  EXPECT_EQ(printed["result"][0]["zoraruzura_location"], "AMS");
  EXPECT_EQ(json.out.find("OK"), std::string::npos) << json.out;
  // Exactly two requests in total means next_page_id is never followed; each run reads only the
  // first page.
  EXPECT_EQ(fake_.Requests().size(), 2u) << fake_.Describe();
}

TEST_F(FirewallE2E, EventsOfADomainWithoutEventsPrintNoTable) {
  fake_.On("GET", Instance() + "/zones/z1/firewall/events")
      .RespondJson(Answer(nlohmann::ordered_json::array()));

  ProcessResult r = Run({"firewall-events", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // With no events, the output stops after OK, with no header.
  EXPECT_EQ(r.out, "Getting firewall events of domain 'z1' ...\nOK\n");
}

}  // namespace
