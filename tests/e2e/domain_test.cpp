// The domain commands end to end: each command's request and output, the
// domain list on the second command model with its paging options and its
// own usage report.
#include <gtest/gtest.h>

#include "plugin/context/context.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/instance_discovery.hpp"

namespace {

using quarn::context::CONTEXT_INSTANCE_KEY;
using testsupport::InstanceSpec;
using testsupport::ProcessResult;
using testsupport::RunOptions;

// A zone answer without modified_on, original_dnshost or original_name_servers, so the tests also
// cover how missing fields are printed.
nlohmann::ordered_json Zone(bool paused) {
  return {{"id", "z1"},
          {"name", "example.com"},
          {"status", "pending"},
          {"paused", paused},
          {"created_on", "2024-03-01T10:00:00Z"},
          {"original_registrar", "reg"},
          {"name_servers", {"ns1.quarn.test", "ns2.quarn.test"}}};
}

// Wraps a result in the success envelope; messages is null instead of an array.
nlohmann::ordered_json Envelope(const nlohmann::ordered_json& result) {
  return {{"success", true},
          {"errors", nlohmann::ordered_json::array()},
          {"messages", nullptr},
          {"result", result}};
}

class DomainE2E : public testsupport::E2ETest {
 protected:
  // The same instance is written to the cache under its own name and under the context key, so
  // commands run without --instance use it.
  DomainE2E() {
    // A user who ran "instance-set prod".
    auto prod = quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(kProd, "c1"));
    home_.WriteCache(
        quarn::context::EncodeCache({{kProd.name, prod}, {std::string(CONTEXT_INSTANCE_KEY), prod}}));
  }

  // The two environment values set the program name shown in usage text, which is why usage lines
  // read "ovc quarn".
  ProcessResult Host(const std::vector<std::string>& args) {
    return Run(args, RunOptions().Env("ORVANECLOUD_CLI", "ovc").Env("ORVANECLOUD_PLUGIN_NAMESPACE", "quarn"));
  }

  static std::string Zones() { return "/v1/" + testsupport::InstanceCrn(kProd) + "/zones"; }

  static inline const InstanceSpec kProd{"prod"};
};

// The detail table of Zone(paused) as the commands print it.
std::string ZoneTable(bool paused) {
  return "                          \n"
         "ID                     z1   \n"
         "Created On             2024-03-01 10:00:00 +0000 UTC   \n"
         "Modified On            N/A   \n"
         "Name                   example.com   \n"
         "Original Registrar     reg   \n"
         "Origin DNS Host           \n"
         "Status                 pending   \n"
         "Paused                 " +
         std::string(paused ? "true   \n" : "false   \n") +
         "Original Name Server      \n"
         "Name Servers           ns1.quarn.test, ns2.quarn.test   \n";
}

// Pause and resume send PATCH with a paused flag; show sends GET with an empty body. All three
// print the returned zone as a table.
TEST_F(DomainE2E, ZoneCommandsSendTheirRequestAndShowTheZone) {
  struct Case {
    std::vector<std::string> args;
    std::string method, body, progress;
    bool paused;
  };
  // The id stays one path segment.
  const std::string id = "z 1/x";
  // The space and slash in the id are percent-encoded so the id stays a single path segment.
  const std::string path = Zones() + "/" + testsupport::PercentEncode(id);
  const Case cases[] = {
      {{"domain-pause", id},
       "PATCH",
       R"({"paused":true})",
       "Pausing domain 'z 1/x' for service instance 'prod'...",
       true},
      {{"domain-resume", id},
       "PATCH",
       R"({"paused":false})",
       "Resuming domain 'z 1/x' for service instance 'prod'...",
       false},
      {{"domain", id}, "GET", "", "Getting domain 'z 1/x' for service instance 'prod' ...", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // Query("") expects the request to carry no query string.
    fake_.On(c.method, path).Query("").RespondJson(Envelope(Zone(c.paused)));

    ProcessResult r = Host(c.args);

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.out, c.progress + "\nOK\n" + ZoneTable(c.paused));
    // The last recorded request is the one this case just made.
    EXPECT_EQ(fake_.Requests().back().body, c.body);
  }
}

// The service answers "example.com", but the NS hint after the table repeats "Example.COM" as
// typed. The name is sent with its case unchanged.
TEST_F(DomainE2E, AddShowsTheZoneThenTheNameServersToSet) {
  // The service may answer another spelling; the hint names the domain as the user gave it.
  fake_.On("POST", Zones()).RespondJson(Envelope(Zone(false)));

  ProcessResult r = Host({"domain-add", "Example.COM"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(fake_.Requests().back().body, R"({"name":"Example.COM"})");
  EXPECT_EQ(r.out,
            "Adding domain 'Example.COM' for service instance 'prod' ...\nOK\n" + ZoneTable(false) +
                "\nUpdate NS record for domain 'Example.COM' to 'ns1.quarn.test, ns2.quarn.test' to make the "
                "domain active.\n");
}

// JSON output lists every zone field. original_dnshost prints as "", original_name_servers as
// null, and modified_on is left out entirely, while the table shows N/A for it.
TEST_F(DomainE2E, AddWithJsonOutputPrintsOnlyTheZone) {
  fake_.On("POST", Zones()).RespondJson(Envelope(Zone(false)));

  ProcessResult r = Host({"domain-add", "example.com", "--output", "json"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "{\n"
            "    \"id\": \"z1\",\n"
            "    \"created_on\": \"2024-03-01T10:00:00Z\",\n"
            "    \"name\": \"example.com\",\n"
            "    \"original_registrar\": \"reg\",\n"
            "    \"original_dnshost\": \"\",\n"
            "    \"status\": \"pending\",\n"
            "    \"paused\": false,\n"
            "    \"original_name_servers\": null,\n"
            "    \"name_servers\": [\n"
            "        \"ns1.quarn.test\",\n"
            "        \"ns2.quarn.test\"\n"
            "    ]\n"
            "}\n");
}

// Each message is printed on its own line after OK, in the order received, and "50% done" is
// printed as literal text. An empty messages array adds nothing after OK.
TEST_F(DomainE2E, RemovePrintsTheServicesMessagesAsTheyCame) {
  fake_.On("DELETE", Zones() + "/z1")
      .RespondJson({{"success", true}, {"messages", {"Zone removed.", "50% done"}}});
  fake_.On("DELETE", Zones() + "/z2")
      .RespondJson({{"success", true}, {"messages", nlohmann::ordered_json::array()}});

  ProcessResult some = Host({"domain-remove", "z1"});
  ProcessResult none = Host({"domain-remove", "z2"});

  ASSERT_EQ(some.exit_status, 0) << some;
  EXPECT_EQ(some.out, "Removing domain 'z1' for service instance 'prod' ...\nOK\nZone removed.\n50% done\n");
  ASSERT_EQ(none.exit_status, 0) << none;
  EXPECT_EQ(none.out, "Removing domain 'z2' for service instance 'prod' ...\nOK\n");
}

// A message given as an object with a code prints only its message text, without the code.
TEST_F(DomainE2E, RemoveTakesMessagesGivenAsEntriesWithACode) {
  fake_.On("DELETE", Zones() + "/z1")
      .RespondJson({{"success", true},
                    {"errors", nlohmann::ordered_json::array()},
                    {"messages", {{{"code", 0}, {"message", "Zone removed."}}}},
                    {"result", {{"id", "z1"}}}});

  ProcessResult r = Host({"domain-remove", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, "Removing domain 'z1' for service instance 'prod' ...\nOK\nZone removed.\n");
}

// A 200 answer whose success is false still fails. Error objects print as "code: message", plain
// string errors print as they are, and JSON output prints no record.
TEST_F(DomainE2E, AnAnswerThatSaysSuccessFalseIsAFailure) {
  const nlohmann::ordered_json failed = {{"success", false},
                                         {"errors", {{{"code", 1003}, {"message", "Invalid zone"}}}},
                                         {"messages", nlohmann::ordered_json::array()},
                                         {"result", nullptr}};
  // The same failure body serves show on z1 and JSON output on z2.
  fake_.On("GET", Zones() + "/z1").RespondJson(failed);
  fake_.On("DELETE", Zones() + "/z1")
      .RespondJson({{"success", false}, {"errors", {"zone is locked"}}, {"result", nullptr}});
  fake_.On("GET", Zones() + "/z2").RespondJson(failed);

  ProcessResult show = Host({"domain", "z1"});
  ProcessResult remove = Host({"domain-remove", "z1"});
  ProcessResult json = Host({"domain", "z2", "--output", "json"});

  EXPECT_EQ(show.exit_status, 1) << show;
  EXPECT_EQ(
      show.out,
      "Getting domain 'z1' for service instance 'prod' ...\nFAILED\nThe service answered that the request "
      "failed:\n1003: Invalid zone\n\n");
  EXPECT_EQ(remove.exit_status, 1) << remove;
  EXPECT_NE(remove.out.find("FAILED\nThe service answered that the request failed:\nzone is locked\n"),
            std::string::npos)
      << remove.out;
  EXPECT_EQ(json.exit_status, 1) << json;
  // With JSON output, a failure must not print a record with empty fields.
  EXPECT_EQ(json.out.find("\"id\""), std::string::npos) << "no empty record printed: " << json.out;
}

// Control bytes in service text are printed escaped in the table, so no raw escape byte or
// carriage return reaches the output.
TEST_F(DomainE2E, TextFromTheServiceCannotDriveTheTerminal) {
  auto zone = Zone(false);
  zone["name"] = "evil\x1b]0;owned\x07.com\r";
  zone["original_registrar"] =
      "\x1b[2J\xc2\x9b"
      "6n";
  // Two stubs are registered, one for each of the two runs.
  fake_.On("GET", Zones() + "/z1").RespondJson(Envelope(zone));
  fake_.On("GET", Zones() + "/z1").RespondJson(Envelope(zone));

  ProcessResult table = Host({"domain", "z1"});
  ProcessResult json = Host({"domain", "z1", "--output", "json"});

  ASSERT_EQ(table.exit_status, 0) << table;
  EXPECT_EQ(table.out.find('\x1b'), std::string::npos) << table.out;
  EXPECT_EQ(table.out.find('\r'), std::string::npos) << table.out;
  // The escape byte shows as \x1b, the bell as \a and the carriage return as \r.
  EXPECT_NE(table.out.find("evil\\x1b]0;owned\\a.com\\r"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("\\x1b[2J\\u009b6n"), std::string::npos) << table.out;
  // JSON output escapes in its own way and stays as it was.
  ASSERT_EQ(json.exit_status, 0) << json;
  EXPECT_NE(json.out.find(R"("name": "evil\u001b]0;owned\u0007.com\r")"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"\\u001b[2J\xc2\x9b"
                          "6n\""),
            std::string::npos)
      << json.out;
}

// Bidirectional controls would show a name reordered (after U+202E,
// "gnp.exe" shows as "exe.png"): shown escaped in tables and messages, kept
// in JSON.
TEST_F(DomainE2E, BidirectionalControlsFromTheServiceAreShownEscaped) {
  auto zone = Zone(false);
  zone["name"] = "www\u202egnp.exe.example.com";
  fake_.On("GET", Zones() + "/z1").RespondJson(Envelope(zone));
  fake_.On("GET", Zones() + "/z1").RespondJson(Envelope(zone));
  fake_.On("GET", Zones() + "/z2")
      .Respond(200, R"({"success":false,"errors":[{"code":7,"message":"no \u2067zone\u2069 \u200fhere"}]})");

  ProcessResult table = Host({"domain", "z1"});
  ProcessResult json = Host({"domain", "z1", "--output", "JSON"});
  ProcessResult refused = Host({"domain", "z2"});

  ASSERT_EQ(table.exit_status, 0) << table;
  EXPECT_NE(table.out.find("www\\u202egnp.exe.example.com   \n"), std::string::npos) << table.out;
  // The raw mark must be absent from the table, not merely present in escaped form as well.
  EXPECT_EQ(table.out.find("\u202e"), std::string::npos) << table.out;
  ASSERT_EQ(json.exit_status, 0) << json;
  EXPECT_NE(json.out.find("\"name\": \"www\u202egnp.exe.example.com\""), std::string::npos) << json.out;
  EXPECT_EQ(refused.exit_status, 1) << refused;
  // The marks in the error message are escaped in the same way as in tables.
  EXPECT_NE(refused.out.find("7: no \\u2067zone\\u2069 \\u200fhere\n"), std::string::npos) << refused.out;
}

// The first PUT answers with a message and prints "Domain is active."; the second has none and
// prints "Domain is not active.". The check sends no body.
TEST_F(DomainE2E, ActivationCheckIsActiveWhenTheAnswerCarriesAMessage) {
  const std::string check = Zones() + "/z1/activation_check";
  fake_.On("PUT", check)
      .RespondJson({{"success", true}, {"messages", {{{"code", 0}, {"message", "queued"}}}}});
  fake_.On("PUT", check).RespondJson({{"success", true}, {"messages", nlohmann::ordered_json::array()}});
  const std::string progress =
      "Performing activation check on domain 'z1' for service instance 'prod' ...\nOK\n";

  ProcessResult active = Host({"domain-activation-check", "z1"});
  ProcessResult inactive = Host({"domain-activation-check", "z1"});

  EXPECT_EQ(active.out, progress + "Domain is active.\n") << active;
  EXPECT_EQ(inactive.out, progress + "Domain is not active.\n") << inactive;
  // Each activation check PUT carries an empty body.
  for (const auto& r : fake_.Requests()) EXPECT_EQ(r.body, "");
}

TEST_F(DomainE2E, ServiceErrorFollowsTheProgressLineWithoutOK) {
  fake_.On("GET", Zones() + "/z1")
      .Respond(404, R"({"success":false,"errors":[{"code":1001,"message":"no zone"}]})");

  ProcessResult r = Host({"domain", "z1"});

  EXPECT_EQ(r.exit_status, 1) << r;
  // After FAILED the service's error text follows, and OK appears nowhere.
  EXPECT_TRUE(r.out.starts_with("Getting domain 'z1' for service instance 'prod' ...\nFAILED\n")) << r.out;
  EXPECT_NE(r.out.find("no zone"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
}

// Argument-count errors print only "Incorrect Usage." and the reason, with no usage text.
TEST_F(DomainE2E, ArgumentsAreCheckedBeforeAnyRequest) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"domain-add"}, "'DNS_DOMAIN_NAME' is required."},
      {{"domain-add", "a.example.com", "b.example.com"}, "Too many inputs."},
      {{"domain-remove"}, "'DNS_DOMAIN_ID' is required."},
      {{"domain-pause", "z1", "z2"}, "Too many inputs."},
  };
  for (const auto& c : cases) {
    ProcessResult r = Host(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\nIncorrect Usage. " + c.message + "\n\n") << c.args[0];
  }
  // No request is made for any of these cases.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

// count is taken from the number of zones given, and total_count is fixed at 40, which the listing
// never prints.
nlohmann::ordered_json Page(std::vector<nlohmann::ordered_json> zones) {
  return {{"success", true},
          {"result_info", {{"page", 1}, {"per_page", 20}, {"count", zones.size()}, {"total_count", 40}}},
          {"result", zones}};
}

// The page and size are passed to the service unchecked, so --page=0 and --per-page=-5 appear in
// the query exactly as given.
TEST_F(DomainE2E, ListAsksForThePageAndSizeGiven) {
  struct Case {
    std::vector<std::string> args;
    std::string query;
  };
  // The bounds in the help of --per-page are not enforced: the service judges.
  const Case cases[] = {
      {{"domains"}, "page=1&per_page=20"},
      {{"domains", "--page", "3", "--per-page", "50"}, "page=3&per_page=50"},
      {{"domains", "--per-page=-5", "--page=0"}, "page=0&per_page=-5"},
  };
  nlohmann::ordered_json paused = Zone(true);
  paused["id"] = "z2";
  // The expected table leaves this zone's status cell empty while still showing Paused as true.
  paused["status"] = "moved-away";
  for (const auto& c : cases) {
    // Each case registers its own stub, keyed by the exact query string it expects.
    fake_.On("GET", Zones()).Query(c.query).RespondJson(Page({Zone(false), paused}));

    ProcessResult r = Host(c.args);

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.out,
              "Listing domains for service instance 'prod' ...\n"
              "OK\n"
              "ID   Name          Status    Paused   \n"
              "z1   example.com   pending   false   \n"
              "z2   example.com             true   \n");
  }
}

// The long and the short output option are both accepted, and the format name is matched
// regardless of case. An empty page prints "[]".
TEST_F(DomainE2E, ListInJsonByEitherOutputOption) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"domains", "--output", "json"}, {"domains", "-o", "JSON"}}) {
    fake_.On("GET", Zones()).Query("page=1&per_page=20").RespondJson(Page({}));

    ProcessResult r = Host(args);

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.out, "[]\n") << args.back();
  }
}

// Unlike other usage errors, a positional argument to domains is reported and followed by the
// command's full usage, with the options in their declared order.
TEST_F(DomainE2E, ListRefusesAnArgumentWithItsOwnUsage) {
  ProcessResult r = Host({"domains", "extra", "more"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(
      r.out,
      "FAILED\n"
      "Incorrect Usage. Unknown argument: extra more\n"
      "\n"
      "NAME: \n"
      "   domains - List domains for a given service instance.\n"
      "\n"
      "USAGE: \n"
      "   ovc quarn domains [--instance INSTANCE_NAME] [--output FORMAT]\n"
      "\n"
      "OPTIONS: \n"
      "      --page int          Page number of paginated results. (default 1)\n"
      "      --per-page int      Number of domains per page. Min: 5. Max: 20. (default 20)\n"
      "  -i, --instance string   Instance name. If not set, the context instance specified by 'ovc quarn "
      "instance-set' will be used.\n"
      "      --output string     Specify output format, only JSON is supported now.\n"
      "\n");
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(DomainE2E, ListFailureOtherThanUsageHasNoUsage) {
  // An empty cache has no context instance, so the run fails before any request, and no usage text
  // follows.
  home_.WriteCache("{}");

  ProcessResult r = Host({"domains"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(
      r.out,
      "FAILED\nContext instance is not set yet. Use 'ovc quarn instance-set' to set the context instance "
      "before running commands.\n\n");
}

TEST_F(DomainE2E, ListMetadataAndHelpKeepTheOptionOrder) {
  // SendMetadata prints all commands as JSON; the domains entry and the order of command names are
  // read from it.
  ProcessResult metadata = Host({"SendMetadata"});
  ASSERT_EQ(metadata.exit_status, 0) << metadata;
  nlohmann::ordered_json domains;
  std::vector<std::string> names;
  auto all = nlohmann::ordered_json::parse(metadata.out);
  for (const auto& command : all["Commands"]) {
    names.push_back(command["Name"]);
    if (command["Name"] == "domains") domains = command;
  }
  EXPECT_EQ(domains["Usage"], "${COMMAND_NAME} quarn domains [--instance INSTANCE_NAME] [--output FORMAT]");
  EXPECT_EQ(domains["Description"], "List domains for a given service instance.");
  std::vector<std::string> flags;
  for (const auto& flag : domains["Flags"]) flags.push_back(flag["Name"]);
  // The metadata lists the deprecated short output flag last. The help text below leaves it out.
  EXPECT_EQ(flags, (std::vector<std::string>{"page", "per-page", "i,instance", "output",
                                             "o,deprecated-short-output"}));
  auto at = std::find(names.begin(), names.end(), "domain-add");
  ASSERT_NE(at, names.end());
  // The nine domain commands must come one after another, starting at domain-add.
  EXPECT_EQ(std::vector<std::string>(at, at + 9),
            (std::vector<std::string>{"domain-add", "domain-pause", "domain-resume", "domain", "domains",
                                      "domain-remove", "domain-activation-check", "domain-settings",
                                      "domain-settings-update"}));

  ProcessResult help = Host({"domains", "-h"});
  ASSERT_EQ(help.exit_status, 0) << help;
  std::string options = help.out.substr(help.out.find("OPTIONS"));
  auto page = options.find("--page");
  auto perPage = options.find("--per-page");
  auto instance = options.find("--instance");
  auto output = options.find("--output");
  // The help options appear in the same order as the metadata flags; the check on output also
  // makes sure the last one was found.
  EXPECT_TRUE(page < perPage && perPage < instance && instance < output && output != std::string::npos)
      << help.out;
  EXPECT_EQ(help.out.find("deprecated-short-output"), std::string::npos) << help.out;
  // The defaults shown are the ones a run uses.
  EXPECT_NE(options.find("Page number of paginated results. (default: 1)\n"), std::string::npos) << help.out;
  EXPECT_NE(options.find("Max: 20. (default: 20)\n"), std::string::npos) << help.out;
}

}  // namespace
