/*
 * These tests print each help template through the framework's printer against a sample
 * application or command and compare the whole text, so any change to spacing or headings in the
 * templates shows up here. One test swaps in a catalog to check that the headings are translated.
 * Another checks that Setup installs the plug-in's templates into the framework's global template
 * strings, and that it picks the documentation section when QV_GEN_DOC is set, even to an empty
 * value. That test saves and restores those globals itself, because they outlive it.
 */
#include "plugin/commands/help/templates.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "plugin/command/cli/app.hpp"
#include "plugin/i18n/i18n_testing.hpp"
#include "tests/support/scoped_env.hpp"

namespace quarn::help {
namespace {

// The templates through the framework's printer, the way every help is printed.
std::string Print(const std::string& templ, const cli::HelpData& data) {
  // The output is collected in a string so that each test can compare the printed help whole, line
  // breaks and trailing spaces included.
  std::ostringstream out;
  cli::DefaultHelpPrinter(out, templ, data);
  return out.str();
}

// HideVersion is set here, and the expected application help lists only --help under GLOBAL
// OPTIONS.
cli::App MakeApp() {
  cli::App app;
  app.Name = "host quarn";
  // HelpName differs from Name on purpose: the application help's USAGE line shows "quarnline",
  // while its NAME and the subcommand help show "host quarn".
  app.HelpName = "quarnline";
  app.Usage = "Plug-in for the Orvane Quarnline.";
  app.Version = "1.2.3";
  app.HideVersion = true;
  app.Commands = {
      cli::Command{.Name = "overview", .Usage = "Show the overview information for a domain."},
      cli::Command{.Name = "instances", .Usage = "List all Quarn service instances."},
      cli::Command{.Name = "help"},
  };
  return app;
}

// The hidden "t, type" flag must stay out of every listing. "i, instance" shows as "-i value,
// --instance value" in the command help and as written in the documentation section.
cli::Command MakeCommand() {
  return cli::Command{
      .Name = "overview",
      .Usage = "Show the overview information for a domain.",
      .UsageText = "${COMMAND_NAME} quarn overview DNS_DOMAIN_ID [--output FORMAT]",
      .HelpName = "quarnline overview",
      .Flags = {cli::StringFlag{.Name = "i, instance", .Usage = "Instance name."},
                cli::StringFlag{.Name = "output", .Usage = "Specify output format."},
                cli::StringFlag{.Name = "t, type", .Usage = "Hidden.", .Hidden = true}},
  };
}

TEST(HelpTemplates, ApplicationHelp) {
  cli::App app = MakeApp();
  EXPECT_EQ(Print(AppHelpTemplate(), &app),
            "NAME: \n"
            "   host quarn - Plug-in for the Orvane Quarnline.\n\n"
            "USAGE: \n"
            "   quarnline [global options] command [command options] [arguments...]\n\n"
            "COMMANDS: \n"
            "     overview   Show the overview information for a domain.\n"
            "     instances  List all Quarn service instances.\n"
            "     help       \n\n"
            "GLOBAL OPTIONS:\n"
            "   --help, -h  show help\n");
}

// The second case has no flags and an empty Usage, so no OPTIONS heading is printed and the NAME
// line ends in "q help - ".
TEST(HelpTemplates, CommandHelp) {
  EXPECT_EQ(Print(CommandHelpTemplate(), MakeCommand()),
            "NAME: \n"
            "   quarnline overview - Show the overview information for a domain.\n\n"
            "USAGE: \n"
            "   ${COMMAND_NAME} quarn overview DNS_DOMAIN_ID [--output FORMAT]\n\n"
            "OPTIONS: \n"
            "   -i value, --instance value  Instance name.\n"
            "   --output value              Specify output format.\n"
            "   \n");
  cli::Command bare{
      .Name = "help", .Usage = "", .UsageText = "${COMMAND_NAME} quarn help ", .HelpName = "q help"};
  EXPECT_EQ(Print(CommandHelpTemplate(), bare),
            "NAME: \n   q help - \n\nUSAGE: \n   ${COMMAND_NAME} quarn help \n");
}

TEST(HelpTemplates, SubcommandHelpNamesTheApplication) {
  cli::App app = MakeApp();
  EXPECT_EQ(Print(SubcommandHelpTemplate(), &app),
            "NAME: \n"
            "   host quarn - Plug-in for the Orvane Quarnline.\n"
            "USAGE: \n"
            "   host quarn command [arguments...] [command options]\n\n"
            "COMMANDS:\n"
            "   overview    Show the overview information for a domain.\n"
            "   instances   List all Quarn service instances.\n"
            "   help        \n"
            "   \n"
            "Enter 'host quarn help [command]' for more information about a command.\n\n");
}

// The command's Usage goes into the code block, and the option list keeps flag names as written
// and leaves out the hidden flag.
TEST(HelpTemplates, DocumentationSection) {
  EXPECT_EQ(Print(DocHelpTemplate(), MakeCommand()),
            "## skyvar NAMESPACE overview\n"
            "{: #skyvar_NAMESPACE_overview}\n"
            "\n"
            "\n"
            "```\n"
            "Show the overview information for a domain.\n"
            "```\n"
            "\n"
            "<strong>Prerequisites</strong>: None\n"
            "\n"
            "<strong>Command Options</strong>:\n"
            "<dl>\n"
            "  <dt>i, instance</dt>\n"
            "  <dd>Instance name.</dd>\n"
            "  <dt>output</dt>\n"
            "  <dd>Specify output format.</dd>\n"
            "</dl>\n"
            "\n"
            "<strong>Examples</strong>:\n");
}

// ": " is a catalog entry too, so the heading separator is translated along with the heading, as
// in "NOM : ".
TEST(HelpTemplates, HeadingsComeFromTheCatalog) {
  i18n::ScopedT t(
      i18n::CatalogT({{"NAME", "NOM"}, {"USAGE", "UTILISATION"}, {"OPTIONS", "OPTIONS"}, {": ", " : "}}));
  std::string text = Print(CommandHelpTemplate(), MakeCommand());
  EXPECT_TRUE(text.starts_with("NOM : \n   quarnline overview")) << text;
  EXPECT_NE(text.find("\nUTILISATION : \n"), std::string::npos) << text;
}

TEST(HelpTemplates, SetupChoosesTheDocumentationWhenAskedForEvenEmpty) {
  testsupport::ScopedEnv env;
  // The framework's templates are process-wide, so they are restored at the end and later tests
  // see the framework's own layouts.
  const std::string savedApp = cli::AppHelpTemplate, savedCommand = cli::CommandHelpTemplate,
                    savedSubcommand = cli::SubcommandHelpTemplate;
  env.Unset("QV_GEN_DOC");
  help::Setup();
  EXPECT_EQ(cli::CommandHelpTemplate, CommandHelpTemplate());
  // A variable that is present but empty still selects the documentation section.
  env.Set("QV_GEN_DOC", "");
  help::Setup();
  EXPECT_EQ(cli::CommandHelpTemplate, DocHelpTemplate());
  // Only the command help depends on QV_GEN_DOC; the application help is the plug-in's in either
  // case.
  EXPECT_EQ(cli::AppHelpTemplate, AppHelpTemplate());
  cli::AppHelpTemplate = savedApp;
  cli::CommandHelpTemplate = savedCommand;
  cli::SubcommandHelpTemplate = savedSubcommand;
}

}  // namespace
}  // namespace quarn::help
