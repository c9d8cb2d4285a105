/*
 * Tests BaseCommand against a fake instance context and the API client fixture, without going
 * through Setup. The fixture wires the command's terminal to string streams, so a test feeds
 * answers through `in` and reads everything printed from `out`. The table-driven tests reuse one
 * command object and reset the fields each case reads, since every check writes its results back
 * into those fields. Together they cover the order of the instance and output checks, endpoint
 * choice, JSON input rules, positional arguments, the two output modes, describer help text and
 * the option builders.
 */
#include "plugin/command/base.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/endpoints.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/models/json_fields.hpp"
#include "tests/support/instance_discovery.hpp"
#include "tests/support/temp_dir.hpp"

namespace quarn::command {
namespace {

// The instance is parsed from the test support's JSON for `spec`, so its CRN comes through the
// same model reader the real context uses.
models::Instance Make(const testsupport::InstanceSpec& spec) {
  return models::FromJSON<models::Instance>(testsupport::InstanceJson(spec, "c1"));
}

// Instances by name and an optional context instance, without cache or service.
class FakeContext : public context::Context {
 public:
  // Throws when no context instance is set; the "no context instance" case expects this exact
  // text.
  models::Instance GetContextInstance(sdk::plugin::PluginContext&) override {
    if (!current) throw std::runtime_error("no context instance");
    return *current;
  }
  // The message matches the "unknown name" case's expected error.
  models::Instance GetInstanceByName(const std::string& name) override {
    auto it = instances.find(name);
    if (it == instances.end()) throw std::runtime_error("Instance " + name + " does not exist.");
    return it->second;
  }
  // The remaining overrides do nothing, because the code under test only calls the two lookups
  // above.
  void Load() override {}
  void Refresh(const models::Instances&) override {}
  void Save() override {}
  void SetContextInstance(const std::string&) override {}
  void UnSetContextInstance() override {}

  std::map<std::string, models::Instance> instances;
  std::optional<models::Instance> current;
};

// A minimal concrete command: the abstract members get trivial bodies so BaseCommand's shared code
// can be run on its own.
class TestCommand : public BaseCommand {
 public:
  std::string_view CommandName() const override { return ""; }
  CommandMetadata GetMetadata() override { return {}; }
  void Run(cli::Context&) override {}
};

class BaseCommandTest : public api::testing::ClientFixture {
 protected:
  // The shared pointers are set directly instead of through Setup, which needs a whole
  // QuarnContext; Args and Context stay empty.
  BaseCommandTest() {
    // A staging host without an endpoint override: the instance's CRN picks the service base.
    env.Unset("QUARN_API_ENDPOINT");
    host.APIEndpoint("https://api.test.cloud.orvane.com");
    fakeContext.instances = {{"prod", Make({"prod"})}, {"dev", Make({"dev", "quarnline-svcs-dev"})}};
    // Runs before the client pointer is copied into the command below.
    Client();
    ui = sdk::terminal::NewUI(in, out);
    command.UI = ui.get();
    command.PC = context.get();
    command.CC = &fakeContext;
    command.Client = client.get();
  }

  // Runs `check`; the error's text, or "" when it succeeded.
  template <class F>
  static std::string ErrorOf(F&& check) {
    try {
      check();
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  FakeContext fakeContext;
  TestCommand command;
  std::istringstream in;
  std::ostringstream out;
  std::unique_ptr<sdk::terminal::UI> ui;
};

// Unknown "nosuch" fails before the output check, leaving "table" untouched; the bad-output case
// fails after resolution, so Output is already "TABLE" and the CRN is set.
TEST_F(BaseCommandTest, InstanceResolutionComesBeforeTheOutputCheck) {
  struct Case {
    const char* name;
    std::string instance;
    bool withContextInstance;
    std::string output;
    std::string wantError;
    std::string wantInstance;
    std::string wantOutput;
  } cases[] = {
      {"named instance", "dev", false, "", "", "dev", ""},
      {"context instance fills Instance", "", true, "json", "", "prod", "JSON"},
      {"mixed case output", "prod", false, "Json", "", "prod", "JSON"},
      {"no context instance", "", false, "", "no context instance", "", ""},
      {"unknown name reported before a bad output", "nosuch", true, "table",
       "Instance nosuch does not exist.", "nosuch", "table"},
      {"bad output after the instance was resolved", "prod", false, "table",
       "Unknow output format, only JSON is supported now.", "prod", "TABLE"},
  };
  for (const auto& c : cases) {
    // Reset on each case because the command and fake context are shared across cases.
    fakeContext.current = c.withContextInstance ? std::optional(Make({"prod"})) : std::nullopt;
    command.Instance = c.instance;
    command.Output = c.output;
    // Cleared so a CRN left over from an earlier case cannot satisfy the check below.
    command.Crn = {};
    EXPECT_EQ(ErrorOf([&] { command.ParseOptionsInstanceAndOutput(); }), c.wantError) << c.name;
    EXPECT_EQ(command.Instance, c.wantInstance) << c.name;
    EXPECT_EQ(command.Output, c.wantOutput) << c.name;
    // The CRN is only checked where resolution succeeded; in the "no context instance" case
    // wantInstance is "", and at("") would throw.
    if (c.wantError.empty() || c.wantOutput == "TABLE") {
      EXPECT_EQ(command.GetCrn(), fakeContext.instances.at(c.wantInstance).Crn.String()) << c.name;
    }
  }
}

// Both instances are found by name; their CRNs' service names select different endpoints, and the
// second call shows SetCrn re-pointing the same client.
TEST_F(BaseCommandTest, TheInstancesServiceNameChoosesTheEndpoint) {
  command.Instance = "dev";
  command.SetCrn();
  EXPECT_EQ(client->QuarnEndpoint(), api::DEVELOPMENT_QUARN_ENDPOINT);
  command.Instance = "prod";
  command.SetCrn();
  EXPECT_EQ(client->QuarnEndpoint(), api::STAGING_QUARN_ENDPOINT);
}

TEST_F(BaseCommandTest, JsonInputChecks) {
  testsupport::TempDir dir;
  const std::string pretty = (dir / "pretty.json");
  // A double blank inside a string, a tab, the number 1.50 and escape sequences show that
  // compaction removes only white space outside strings and keeps number text and escapes as
  // written.
  home.WriteFile(pretty, "{\n  \"name\": \"a  b\",\n\t\"ttl\": 1.50,\n  \"esc\": \"q\\\" \\u00e9\"\n}\n");
  const std::string broken = (dir / "broken.json");
  home.WriteFile(broken, "{\"name\": }");
  const std::string bom = (dir / "bom.json");
  home.WriteFile(bom, "\xEF\xBB\xBF{ \"name\": \"x\" }\n");
  const std::string bomOnly = (dir / "bom-only.json");
  home.WriteFile(bomOnly, "\xEF\xBB\xBF");
  const std::string twoBoms = (dir / "two-boms.json");
  home.WriteFile(twoBoms, "\xEF\xBB\xBF\xEF\xBB\xBF{ \"name\": \"x\" }\n");
  // Missing input and input that is only a byte-order mark report this same text.
  const std::string none = "Incorrect Usage. Either 'json-str' or 'json-file' is needed.";
  struct Case {
    const char* name;
    bool required;
    std::string str;
    std::string file;
    std::string wantError;  // a part of the error text
    // JsonStr after the call: text input stays as set even when a later check fails, while a
    // file's content reaches JsonStr only on success, so failing file cases expect "".
    std::string wantJson;
  } cases[] = {
      {"required and absent", true, "", "", "Incorrect Usage. Either 'json-str' or 'json-file' is needed.",
       ""},
      {"optional and absent", false, "", "", "", ""},
      {"both, even when optional", false, "{}", pretty,
       "Incorrect Usage. Can't have 'json-str' and 'json-file' at the same time.", "{}"},
      {"text passes as typed", true, " { \"a\" :\n 1 } ", "", "", " { \"a\" :\n 1 } "},
      {"any JSON value", true, "\"text\"", "", "", "\"text\""},
      {"not JSON", true, "word", "", "Unable to parse JSON", "word"},
      {"two values", true, "1 2", "", "Unable to parse JSON", "1 2"},
      {"file compacted, numbers and escapes as written", true, "", pretty, "",
       "{\"name\":\"a  b\",\"ttl\":1.50,\"esc\":\"q\\\" \\u00e9\"}"},
      {"file that is not JSON, told where and in our words", true, "", broken,
       "invalid JSON at line 1, column 10: unexpected '}'; expected '[', '{', or a literal", ""},
      {"file starting with a byte-order mark", true, "", bom, "", "{\"name\":\"x\"}"},
      // One mark is dropped; what follows must be JSON on its own.
      {"text that is only a mark", true, "\xEF\xBB\xBF", "", none, "\xEF\xBB\xBF"},
      {"text that is only a mark, where the input is optional", false, "\xEF\xBB\xBF", "", none,
       "\xEF\xBB\xBF"},
      {"file that is only a mark", true, "", bomOnly, none, ""},
      {"text after two marks", true, "\xEF\xBB\xBF\xEF\xBB\xBF{}", "", "Unable to parse JSON",
       "\xEF\xBB\xBF\xEF\xBB\xBF{}"},
      {"file starting with two marks", false, "", twoBoms, "Unable to parse JSON", ""},
      {"text nested too deeply", true, std::string(5000, '[') + std::string(5000, ']'), "",
       "Unable to parse JSON", std::string(5000, '[') + std::string(5000, ']')},
      {"missing file", true, "", dir / "missing.json", "No such file or directory", ""},
  };
  // Instance is cleared on each case, so SetCrn resolves through this context instance.
  fakeContext.current = Make({"prod"});
  for (const auto& c : cases) {
    command.Instance.clear();
    command.Output.clear();
    command.JsonStr = c.str;
    command.JsonFile = c.file;
    std::string error = ErrorOf([&] { command.ParseCommonInputsOptions(c.required); });
    if (c.wantError.empty()) {
      EXPECT_EQ(error, "") << c.name;
    } else {
      // Matched as a substring, since the reported text carries a prefix such as "Incorrect
      // Usage." or the system's file error.
      EXPECT_NE(error.find(c.wantError), std::string::npos) << c.name << ": " << error;
    }
    // Checked after failures too, to show what a failed check leaves in JsonStr.
    EXPECT_EQ(command.JsonStr, c.wantJson) << c.name;
  }
}

TEST_F(BaseCommandTest, PositionalArguments) {
  using Args = std::vector<std::string>;
  // A missing or empty argument of the pair, in either place, gives this one message.
  const std::string both = "Incorrect Usage. 'DNS_DOMAIN_ID' and 'DNS_RECORD_ID' are both required.";
  struct Case {
    const char* name;
    bool withDomain;  // GetArgWithDomainID, else GetDomainID
    Args args;
    std::string want;  // the arguments joined by "|", or the error
  } cases[] = {
      {"domain id", false, {"z1"}, "z1"},
      {"no domain id", false, {}, "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
      {"empty domain id counts as missing", false, {""}, "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
      {"too many", false, {"z1", "z2"}, "Incorrect Usage. Too many inputs."},
      {"domain and record", true, {"z1", "r1"}, "z1|r1"},
      {"one of two", true, {"z1"}, both},
      {"empty record counts as missing", true, {"z1", ""}, both},
      {"empty domain counts as missing", true, {"", "r1"}, both},
      {"three", true, {"z1", "r1", "x"}, "Incorrect Usage. Too many inputs."},
  };
  cli::App app;
  for (const auto& c : cases) {
    // A fresh context for each case, parsed with no options and only the case's positional
    // arguments.
    cli::Context parsed(app, nullptr);
    parsed.Parse({}, c.args);
    std::string got;
    std::string error = ErrorOf([&] {
      if (c.withDomain) {
        auto [domain, record] = command.GetArgWithDomainID(constant::ARGS_DNS_RECORD, parsed);
        got = domain + "|" + record;
      } else {
        got = command.GetDomainID(parsed);
      }
    });
    // The error when there was one, else the arguments joined by "|".
    EXPECT_EQ(error.empty() ? got : error, c.want) << c.name;
  }
}

// A small record that provides the table view and the JSON field list Show works with.
struct Sample {
  std::string Name;
  void Show(sdk::terminal::UI& ui) const { ui.Say("table of " + Name); }
  static constexpr auto JsonFields() {
    using namespace models::json_fields;
    return Record<Sample>("Sample", Field("name", &Sample::Name));
  }
};

TEST_F(BaseCommandTest, JsonModePrintsTheRecordAloneAndAnswersYes) {
  command.Output = "JSON";
  command.Say("Working ...");
  command.Warn("careful");
  command.Ok();
  EXPECT_TRUE(command.Prompt("Really?"));
  command.Show(Sample{"<a&b>"});
  EXPECT_EQ(out.str(), "{\n    \"name\": \"\\u003ca\\u0026b\\u003e\"\n}\n");
}

// "y" on the input answers the prompt.
TEST_F(BaseCommandTest, TableModeShowsTheViewAndAsks) {
  in.str("y\n");
  command.Say("Working %s ...", "x");
  command.Ok();
  EXPECT_TRUE(command.Prompt("Really?"));
  command.Show(Sample{"a"});
  std::string text = out.str();
  EXPECT_TRUE(text.starts_with("Working x ...\nOK\nReally?")) << text;
  EXPECT_TRUE(text.ends_with("table of a\n")) << text;
}

// "type" and "proxied" have no description, so they appear in the field lists but get no
// description line.
struct Describer {
  std::string GetDescription(std::string_view field) const {
    if (field == "name") return "The name.";
    if (field == "ttl") return "Time to live.";
    return "";
  }
  std::string GetJSONSample() const { return "{\"name\": \"x\"}"; }
  std::vector<std::string> GetOptionalFields() const { return {"ttl", "proxied"}; }
  std::vector<std::string> GetRequiredFields() const { return {"name", "type"}; }
};

// Everything is empty, so GetJsonDesc returns the first line alone.
struct Silent {
  std::string GetDescription(std::string_view) const { return ""; }
  std::string GetJSONSample() const { return ""; }
  std::vector<std::string> GetOptionalFields() const { return {}; }
  std::vector<std::string> GetRequiredFields() const { return {}; }
};

TEST_F(BaseCommandTest, JsonHelpOfAnOldStyleDescriber) {
  // A newline followed by 19 or 23 blanks; the expected text uses them as the section and
  // field-line prefixes.
  const std::string p19 = "\n" + std::string(19, ' '), p23 = "\n" + std::string(23, ' ');
  EXPECT_EQ(command.GetJsonDesc(Describer{}, "First line."),
            "First line.\n" + p19 + "The required fields in JSON data are \"name\", \"type\"." + p23 + p23 +
                "\"name\": The name.\n" + p19 + "The optional fields are \"ttl\", \"proxied\"." + p23 + p23 +
                "\"ttl\": Time to live.\n" + p19 + "Sample JSON data:" + p19 + "{\"name\": \"x\"}\n");
  EXPECT_EQ(command.GetJsonDesc(Silent{}, "Only."), "Only.");
}

// Parsing writes each option straight into the command's field. Output stays lower-case because
// upper-casing happens only in ParseOptionsInstanceAndOutput, and both JSON options are accepted
// here since their conflict is only checked later.
TEST_F(BaseCommandTest, OptionBuildersBindTheBasesFields) {
  auto flags = command.GetCommonInputsOptions("The record.");
  ASSERT_EQ(flags.size(), 4u);
  std::vector<std::string> names;
  for (const auto& f : flags) names.push_back(cli::FlagName(f));
  EXPECT_EQ(names, (std::vector<std::string>{"s, json-str", "j, json-file", "i, instance", "output"}));
  EXPECT_EQ(cli::FlagUsage(flags[0]), "The record.");
  EXPECT_EQ(cli::FlagUsage(flags[1]), "A file contains input JSON data.");

  cli::App app;
  cli::Context parsed(app, nullptr);
  parsed.Parse(flags, {"-s", "{}", "--json-file", "f", "-i", "prod", "--output", "json"});
  EXPECT_EQ(command.JsonStr, "{}");
  EXPECT_EQ(command.JsonFile, "f");
  EXPECT_EQ(command.Instance, "prod");
  EXPECT_EQ(command.Output, "json");
}

}  // namespace
}  // namespace quarn::command
