// The plug-in core end to end: metadata, help, the dispatcher's exit
// statuses and the cache file, with the real binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "tests/support/e2e_fixture.hpp"

namespace {

using testsupport::ProcessResult;
using testsupport::RunOptions;

class CoreE2E : public testsupport::E2ETest {
 protected:
  // As the host starts the plug-in: its command name and the namespace in the environment.
  ProcessResult Host(const std::vector<std::string>& args, RunOptions options = {}) {
    options.Env("ORVANECLOUD_CLI", "ovc").Env("ORVANECLOUD_PLUGIN_NAMESPACE", "quarn");
    return Run(args, options);
  }
};

TEST_F(CoreE2E, MetadataListsTheRegisteredCommandsWithHelpLast) {
  ProcessResult r = Host({"SendMetadata"});
  ASSERT_EQ(r.exit_status, 0) << r;
  auto metadata = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(metadata["Name"], "quarnline");
  EXPECT_EQ(metadata["Version"], (nlohmann::ordered_json{{"Major", 1}, {"Minor", 2}, {"Build", 3}}));
  EXPECT_EQ(metadata["MinCliVersion"], (nlohmann::ordered_json{{"Major", 0}, {"Minor", 6}, {"Build", 5}}));
  ASSERT_EQ(metadata["Namespaces"].size(), 1u);
  EXPECT_EQ(metadata["Namespaces"][0]["Name"], "quarn");
  EXPECT_EQ(metadata["Namespaces"][0]["Description"], "Plug-in for the Orvane Quarnline.");

  const auto& commands = metadata["Commands"];
  ASSERT_FALSE(commands.empty());
  const auto& help = commands.back();
  EXPECT_EQ(help["Namespace"], "quarn");
  EXPECT_EQ(help["Name"], "help");
  EXPECT_EQ(help["Usage"], "${COMMAND_NAME} quarn help ");
  EXPECT_EQ(help["Flags"],
            nlohmann::ordered_json::parse(
                R"([{"Name":"t, type","Description":"Type to get.","HasValue":false,"Hidden":false}])"));
  for (const auto& command : commands)
    for (const auto& flag : command["Flags"]) EXPECT_FALSE(flag["HasValue"].get<bool>()) << command["Name"];
}

TEST_F(CoreE2E, HelpByCommandByNameAndByOptionAgree) {
  ProcessResult byCommand = Host({"help", "help"});
  ProcessResult byOption = Host({"help", "-h"});
  ASSERT_EQ(byCommand.exit_status, 0) << byCommand;
  ASSERT_EQ(byOption.exit_status, 0) << byOption;
  EXPECT_EQ(byCommand.out, byOption.out);
  EXPECT_EQ(byCommand.out, "NAME: \n   quarnline help - \n\nUSAGE: \n   ovc quarn help \n");

  ProcessResult app = Host({"help"});
  ASSERT_EQ(app.exit_status, 0) << app;
  EXPECT_TRUE(
      app.out.starts_with("NAME: \n   ovc quarn - Plug-in for the Orvane Quarnline.\n\nUSAGE: \n"
                          "   quarnline [global options] command [command options] [arguments...]\n\n"
                          "COMMANDS: \n"))
      << app.out;
  // "help" closes the command list.
  EXPECT_TRUE(std::regex_search(app.out, std::regex("\n     help *\n\nGLOBAL OPTIONS:\n"))) << app.out;
  EXPECT_EQ(Host({}).out, app.out);
}

TEST_F(CoreE2E, UnknownCommandEndsWithStatusThree) {
  ProcessResult r = Host({"no-such-command", "x"});
  EXPECT_EQ(r.exit_status, 3) << r;
  EXPECT_EQ(r.err, "No help topic for 'no-such-command'\n");
  EXPECT_EQ(r.out, "");
}

TEST_F(CoreE2E, HelpOfAnUnknownCommandFailsThroughTheDispatcher) {
  ProcessResult r = Host({"help", "no-such-command"});
  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(r.out, "FAILED\nNo help topic for 'no-such-command'\n\n");
}

TEST_F(CoreE2E, RejectedOptionEndsWithStatusOne) {
  ProcessResult r = Host({"help", "--no-such-option"});
  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.starts_with("Incorrect Usage: ")) << r.out;
  EXPECT_NE(r.out.find("--no-such-option"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("NAME: \n   quarnline help"), std::string::npos) << r.out;
}

TEST_F(CoreE2E, DocumentationPageWhenAskedForEvenWithAnEmptyValue) {
  ProcessResult r = Host({"help", "help"}, RunOptions().Env("QV_GEN_DOC", ""));
  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "## skyvar NAMESPACE help\n{: #skyvar_NAMESPACE_help}\n\n\n```\n\n```\n\n"
            "<strong>Prerequisites</strong>: None\n\n<strong>Command Options</strong>:\n<dl>\n</dl>\n\n"
            "<strong>Examples</strong>:\n");
  EXPECT_EQ(Host({"help"}, RunOptions().Env("QV_GEN_DOC", "")).out, Host({"help"}).out);
}

TEST_F(CoreE2E, PluginDirectoryIsCreatedPrivate) {
  ASSERT_FALSE(home_.Exists(home_.PluginDir()));
  ProcessResult r = Host({"help"});
  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(home_.Mode(home_.PluginDir()), 0700);
  EXPECT_FALSE(home_.Exists(home_.CachePath())) << "nothing changed, nothing written";
}

TEST_F(CoreE2E, DamagedCacheFileDoesNotStopARun) {
  home_.WriteCache("{\"half\": {\"name\": ");
  ProcessResult r = Host({"help"});
  EXPECT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.err, "");
  // Only a change of the instances rewrites the cache.
  EXPECT_EQ(home_.ReadFile(home_.CachePath()), "{\"half\": {\"name\": ");
}

}  // namespace
