/*
 * Tests the bridge from the second command model to the framework: Long and the argument checks on
 * their own, the metadata a second-model command yields, and ExecuteSecondModel run on a command
 * built as Fresh builds it, with output captured from a UI over a string stream. Each run passes
 * the command name first, as the plug-in's arguments hold it. The host's name is "ovc" and colors
 * are off, so expected help texts compare as plain strings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "plugin/api/api_testing.hpp"
#include "plugin/command/base.hpp"
#include "plugin/errors/errors.hpp"
#include "tests/support/scoped_colors.hpp"

namespace quarn::command {
namespace {

// Empty overrides that only let BaseCommand be instantiated.
class Bridged : public BaseCommand {
 public:
  std::string_view CommandName() const override { return ""; }
  CommandMetadata GetMetadata() override { return {}; }
  void Run(cli::Context&) override {}
};

// A second-model command as the domain list builds it, over a fresh object.
struct Fresh {
  Bridged object;
  // Option destinations; their values after a run show what the model parsed.
  std::int64_t page = 0;
  std::int64_t perPage = 0;
  std::vector<std::string> tags;
  posix::Command cmd;

  Fresh() {
    object.Name = "things";
    object.Usage = std::vector<std::string>{"[--instance INSTANCE_NAME]", "[--output FORMAT]"};
    cmd.Use = object.Name;
    cmd.Short = "List things.";
    cmd.Long = object.Long();
    cmd.Args = object.None();
    cmd.SilenceErrors = true;
    cmd.SilenceUsage = true;
    // Keeps the options in definition order, which both the metadata list and the printed usage
    // are checked against.
    cmd.Flags().SortFlags = false;
    cmd.Flags().Int("page", "", &page, 1, "Page number.");
    cmd.Flags().Int("per-page", "", &perPage, 20, object.FlagUsage("Per page.", 5, 20));
    cmd.Flags().StringSlice("tags", "", &tags, {}, "Tags.");
    object.AddFlagInstance(cmd);
    object.AddFlagOutput(cmd);
    // A run that does nothing and succeeds; one test replaces it with a failing one.
    cmd.Run = [] {};
  }
};

class BridgeTest : public api::testing::ClientFixture {
 protected:
  BridgeTest() {
    env.Set("ORVANECLOUD_CLI", "ovc");
    Client();
    ui = sdk::terminal::NewUI(in, out);
    registered.UI = ui.get();
    registered.PC = context.get();
  }

  // Args keeps the command name first, since ExecuteSecondModel drops its first element.
  int Execute(posix::Command& cmd, std::vector<std::string> args) {
    registered.Args = std::move(args);
    return registered.ExecuteSecondModel(cmd);
  }

  testsupport::ScopedColors colors{false};
  Bridged registered;
  std::istringstream in;
  std::ostringstream out;
  std::unique_ptr<sdk::terminal::UI> ui;
};

TEST_F(BridgeTest, LongIsTheUsageLinesAndTheArgumentsWhenThereAreAny) {
  struct Case {
    UsageValue usage;
    ArgsUsageValue args;
    std::string want;
  };
  // The empty-usage case shows the usage line still ends with a blank after the command name.
  const Case cases[] = {
      {std::vector<std::string>{"[-a]", "[-b]"}, {}, "${COMMAND_NAME} quarn x [-a] [-b]"},
      {{}, {}, "${COMMAND_NAME} quarn x "},
      {std::vector<std::vector<std::string>>{{"A", "--one"}, {"A", "--two"}}, std::string("A is a thing."),
       "${COMMAND_NAME} quarn x A --one\n\t ${COMMAND_NAME} quarn x A --two\n\nARGUMENTS: \n\t A is a "
       "thing."},
      // An empty text still opens the section; the lines of a list are joined by a newline and a tab.
      {std::string("A"), std::string(""), "${COMMAND_NAME} quarn x A\n\nARGUMENTS: \n\t "},
      {std::string("A B"), std::vector<std::string>{"A is one.", "B is two."},
       "${COMMAND_NAME} quarn x A B\n\nARGUMENTS: \n\t A is one.\n\tB is two."},
  };
  for (const auto& c : cases) {
    Bridged b;
    b.Name = "x";
    b.Usage = c.usage;
    b.ArgsUsage = c.args;
    EXPECT_EQ(b.Long(), c.want);
  }
}

TEST_F(BridgeTest, ArgumentChecks) {
  Bridged b;
  auto errorOf = [](const std::function<void(const std::vector<std::string>&)>& check,
                    const std::vector<std::string>& args) -> std::string {
    try {
      check(args);
      return "";
    } catch (const errors::InvalidUsageError& e) {
      return e.what();
    }
  };
  EXPECT_EQ(errorOf(b.None(), {}), "");
  EXPECT_EQ(errorOf(b.None(), {"a", "b c"}), "Incorrect Usage. Unknown argument: a b c");
  // InputMissing is caught by the InvalidUsageError clause, so it is a usage error carrying the
  // same prefix.
  EXPECT_EQ(errorOf(b.DomainID(), {"z"}), "");
  EXPECT_EQ(errorOf(b.DomainID(), {}), "Incorrect Usage. 'DNS_DOMAIN_ID' is required.");
  EXPECT_EQ(errorOf(b.DomainID(), {"a", "b"}), "Incorrect Usage. Too many inputs.");
}

TEST_F(BridgeTest, MetadataKeepsTheOptionOrderAndTheHiddenShortOutput) {
  Fresh fresh;
  // Added after the others, so it comes last; its two-line usage checks the tab inserted after
  // each newline.
  fresh.cmd.Flags().String("note", "n", &fresh.object.Feature, "", "One.\nTwo.");

  CommandMetadata m = registered.GetMetadataFromSecondModel(fresh.cmd);

  EXPECT_EQ(m.Namespace, "quarn");
  EXPECT_EQ(m.Name, "things");
  EXPECT_EQ(m.Description, "List things.");
  EXPECT_TRUE(m.SecondModel);
  EXPECT_EQ(m.GetUsage(), "${COMMAND_NAME} quarn things [--instance INSTANCE_NAME] [--output FORMAT]");
  struct Want {
    std::string name, usage;
    bool hidden, isInt;
  };
  // The list option "tags" has no framework kind and is left out.
  const std::vector<Want> want = {
      {"page", "Page number.", false, true},
      {"per-page", "Per page. Min: 5. Max: 20.", false, true},
      {"i,instance", fresh.cmd.Flags().Lookup("instance")->Usage, false, false},
      {"output", "Specify output format, only JSON is supported now.", false, false},
      {"o,deprecated-short-output", "", true, false},
      {"n,note", "One.\n\tTwo.", false, false},
  };
  ASSERT_EQ(m.Flags.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(cli::FlagName(m.Flags[i]), want[i].name);
    EXPECT_EQ(cli::FlagUsage(m.Flags[i]), want[i].usage) << want[i].name;
    EXPECT_EQ(cli::FlagHidden(m.Flags[i]), want[i].hidden) << want[i].name;
    EXPECT_EQ(std::holds_alternative<cli::IntFlag>(m.Flags[i]), want[i].isInt) << want[i].name;
  }
}

TEST_F(BridgeTest, RunsOnThePluginsArgumentsWithoutTheCommandName) {
  Fresh fresh;
  // "-o" reaches Output through the hidden option; page keeps its default of 1, and a successful
  // run prints nothing.
  EXPECT_EQ(Execute(fresh.cmd, {"things", "--per-page", "50", "-o", "json"}), 0);
  EXPECT_EQ(fresh.page, 1);
  EXPECT_EQ(fresh.perPage, 50);
  EXPECT_EQ(fresh.object.Output, "json");
  EXPECT_EQ(out.str(), "");
}

TEST_F(BridgeTest, UsageErrorIsReportedWithTheLocalizedUsage) {
  Fresh fresh;
  EXPECT_EQ(Execute(fresh.cmd, {"things", "extra"}), 1);
  // FAILED and the message come from UI->Failed, the rest from the usage text: the hidden option
  // is not listed, the list option tags is, and ${COMMAND_NAME} has become ovc.
  EXPECT_EQ(out.str(),
            "FAILED\n"
            "Incorrect Usage. Unknown argument: extra\n"
            "\n"
            "NAME: \n"
            "   things - List things.\n"
            "\n"
            "USAGE: \n"
            "   ovc quarn things [--instance INSTANCE_NAME] [--output FORMAT]\n"
            "\n"
            "OPTIONS: \n"
            "      --page int          Page number. (default 1)\n"
            "      --per-page int      Per page. Min: 5. Max: 20. (default 20)\n"
            "      --tags strings      Tags.\n"
            "  -i, --instance string   Instance name. If not set, the context instance specified by 'ovc "
            "quarn instance-set' will be used.\n"
            "      --output string     Specify output format, only JSON is supported now.\n"
            "\n");
}

TEST_F(BridgeTest, OtherFailuresAreReportedWithoutUsage) {
  Fresh fresh;
  // Option parsing succeeds, so the failure comes from the run itself and is reported without
  // usage.
  fresh.cmd.Run = [] { throw std::runtime_error("service said no"); };
  EXPECT_EQ(Execute(fresh.cmd, {"things"}), 1);
  EXPECT_EQ(out.str(), "FAILED\nservice said no\n\n");
}

TEST_F(BridgeTest, AnOptionValueTheModelCannotReadIsAUsageError) {
  Fresh bad;
  // A value that cannot be read for a whole-number option is reported like an unknown argument,
  // with the usage after it.
  EXPECT_EQ(Execute(bad.cmd, {"things", "--page", "x"}), 1);
  EXPECT_TRUE(out.str().starts_with("FAILED\nIncorrect Usage. The value \"x\" is not valid for \"--page\". "))
      << out.str();
  EXPECT_NE(out.str().find("\n\nNAME: \n   things - List things.\n"), std::string::npos) << out.str();
}

TEST_F(BridgeTest, HelpIsTheLongTextThenTheUsage) {
  Fresh fresh;
  std::ostringstream help;
  // Help goes to the command's own stream, not the UI, and the run still returns 0; it starts with
  // the Long text, that is, the usage lines.
  fresh.cmd.SetOut(&help);
  EXPECT_EQ(Execute(fresh.cmd, {"things", "--help"}), 0);
  EXPECT_TRUE(
      help.str().starts_with("ovc quarn things [--instance INSTANCE_NAME] [--output FORMAT]\n\nNAME: \n"))
      << help.str();
  EXPECT_TRUE(help.str().ends_with(fresh.cmd.UsageString())) << help.str();
}

}  // namespace
}  // namespace quarn::command
