/*
 * Tests for the plug-in's free functions: flag conversion, reading an abort's exit status, and the
 * help printer's variant choice and text rewriting. They also cover CommandSource, which builds
 * cli commands from the registry on demand. Counted records how often its metadata is built, so
 * the tests can check that only the asked-for command is built.
 */
#include "plugin/plugin.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugin/i18n/i18n_testing.hpp"

namespace quarn::plugin {
namespace {

TEST(ConvertToPluginFlags, NameAndUsageOnlyWhateverTheKind) {
  // Every flag kind, a hidden one included, maps to only a name and a description.
  auto flags =
      convertToPluginFlags({cli::StringFlag{.Name = "s, json-str", .Usage = "JSON."},
                            cli::BoolFlag{.Name = "unset", .Usage = "Unset."},
                            cli::IntFlag{.Name = "page", .Usage = "Page.", .Value = 1},
                            cli::StringSliceFlag{.Name = "t, type", .Usage = "Hidden.", .Hidden = true}});
  ASSERT_EQ(flags.size(), 4u);
  const char* names[] = {"s, json-str", "unset", "page", "t, type"};
  const char* usages[] = {"JSON.", "Unset.", "Page.", "Hidden."};
  for (size_t i = 0; i < flags.size(); ++i) {
    EXPECT_EQ(flags[i].Name, names[i]);
    EXPECT_EQ(flags[i].Description, usages[i]);
    EXPECT_FALSE(flags[i].HasValue) << names[i];
    EXPECT_FALSE(flags[i].Hidden) << names[i];
  }
}

TEST(AbortStatus, WholeDecimalNumbersOnly) {
  struct Case {
    const char* value;
    std::optional<int> want;
  } cases[] = {{"3", 3},   {"0", 0},     {"+4", 4},        {"-2", -2},
               {"3 ", {}}, {" 3", {}},   {"1.0", {}},      {"", {}},
               {"-", {}},  {"0x10", {}}, {"abort: 3", {}}, {"99999999999999999999", {}}};
  // Leading or trailing spaces, a decimal point, a lone sign, hex and a number beyond long long
  // all give no status.
  for (const auto& c : cases) EXPECT_EQ(AbortStatus(c.value), c.want) << '"' << c.value << '"';
}

command::CommandMetadata Variant(const std::string& description) {
  return command::CommandMetadata{
      .Namespace = "quarn", .Name = "firewall-create", .Description = description};
}

TEST(WrapHelpPrinter, ShowsTheVariantAskedForByTheRunsArguments) {
  const commands::AlterMap variants{
      {"firewall-create", {{"ua-rules", command::Type{.MetaData = Variant("The UA variant.")}}}}};
  const cli::Command typed{.Name = "firewall-create",
                           .Usage = "Create a rule.",
                           .HelpName = "quarnline firewall-create",
                           .Flags = {cli::StringFlag{.Name = "t, type"}}};
  cli::Command untyped = typed;
  untyped.Flags = {cli::StringFlag{.Name = "type"}};

  // A variant is chosen only for a command declaring "t, type", and only from an exact "-t" or
  // "--type" followed by a known variant name. A "help" before the command name does not stop the
  // search.
  struct Case {
    const char* name;
    cli::Command command;
    std::vector<std::string> args;
    std::string wantHelpName;
  } cases[] = {
      {"short option",
       typed,
       {"firewall-create", "-t", "ua-rules", "-h"},
       "quarnline firewall-create -t ua-rules"},
      {"long option",
       typed,
       {"help", "firewall-create", "--type", "ua-rules"},
       "quarnline firewall-create -t ua-rules"},
      {"value joined by =", typed, {"firewall-create", "--type=ua-rules", "-h"}, "quarnline firewall-create"},
      {"option without value", typed, {"firewall-create", "-h", "-t"}, "quarnline firewall-create"},
      {"unknown variant", typed, {"firewall-create", "-t", "other"}, "quarnline firewall-create"},
      {"command without the type option",
       untyped,
       {"firewall-create", "-t", "ua-rules"},
       "quarnline firewall-create"},
  };
  for (const auto& c : cases) {
    std::optional<cli::Command> seen;
    // The kept printer only records the help data it receives, so each case checks which command
    // help was chosen.
    auto printer = WrapHelpPrinter([&](std::ostream&, const std::string&,
                                       const cli::HelpData& data) { seen = std::get<cli::Command>(data); },
                                   "ovc", c.args, variants);
    std::ostringstream out;
    printer(out, "", c.command);
    ASSERT_TRUE(seen) << c.name;
    EXPECT_EQ(seen->HelpName, c.wantHelpName) << c.name;
    // When the variant is chosen, its description replaces the usage and the help name gains "-t
    // ua-rules".
    bool variant = c.wantHelpName.ends_with("ua-rules");
    EXPECT_EQ(seen->Usage, variant ? "The UA variant." : "Create a rule.") << c.name;
  }
}

TEST(WrapHelpPrinter, ReplacesTheHostNameAndLocalizesTheDefaultNote) {
  // The catalog gives its own forms for the parentheses and "default". The expected text shows
  // that only the default note's "(" is translated while every ")" is.
  i18n::ScopedT t(
      i18n::CatalogT({{"(", "\xEF\xBC\x88"}, {")", "\xEF\xBC\x89"}, {"default", "Standard"}, {": ", ": "}}));
  auto printer = WrapHelpPrinter(
      [](std::ostream& out, const std::string& templ, const cli::HelpData&) { out << templ; }, "ovc", {}, {});
  std::ostringstream out;
  cli::App app;
  printer(out, "${COMMAND_NAME} quarn x (a) --page value (default: 1)\n${COMMAND_NAME}", &app);
  EXPECT_EQ(out.str(), "ovc quarn x (a\xEF\xBC\x89 --page value \xEF\xBC\x88Standard: 1\xEF\xBC\x89\novc");
}

// A registered command that counts how often its metadata is built.
class Counted : public command::Command {
 public:
  explicit Counted(std::string name) : name_(std::move(name)) {}
  std::string_view CommandName() const override { return name_; }
  command::CommandMetadata GetMetadata() override {
    ++built;
    return {.Namespace = "quarn", .Name = name_, .Description = "About " + name_ + "."};
  }
  void Run(cli::Context&) override {}
  void Setup(context::QuarnContext&) override {}
  // Ui throws, so the test fails loudly if anything asks for a terminal.
  sdk::terminal::UI& Ui() override { throw std::logic_error("no terminal"); }

  int built = 0;

 private:
  std::string name_;
};

TEST(CommandSource, BuildsTheMetadataOfTheNamedCommandOnly) {
  std::vector<std::unique_ptr<command::Command>> commands;
  for (const char* name : {"alpha", "beta", "gamma"}) commands.push_back(std::make_unique<Counted>(name));
  auto counts = [&] {
    std::vector<int> out;
    for (const auto& c : commands) out.push_back(static_cast<Counted&>(*c).built);
    return out;
  };
  std::vector<command::Command*> ran;
  // The factory gives each built command an action that records which command ran.
  auto source = CommandSource(
      commands, [&ran](command::Command& c) { return [&ran, &c](cli::Context&) { ran.push_back(&c); }; });

  std::vector<cli::Command> have;
  source(have, "beta");
  // Asking twice for "beta" adds it once and builds its metadata once; an unknown name adds
  // nothing.
  source(have, "beta");
  source(have, "nosuch");
  ASSERT_EQ(have.size(), 1u);
  EXPECT_EQ(have[0].Name, "beta");
  EXPECT_EQ(have[0].Usage, "About beta.");
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0}));

  cli::App app;
  cli::Context parsed(app, &have[0]);
  // Running the built action reaches the second registered command, the one it was built from.
  have[0].Action(parsed);
  EXPECT_EQ(ran, (std::vector<command::Command*>{commands[1].get()}));

  // Every command, in registration order, the one already built kept.
  source(have, "");
  std::vector<std::string> names;
  for (const auto& c : have) names.push_back(c.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1}));
  // Further calls with "" or with a name already present add nothing and build nothing.
  source(have, "");
  source(have, "alpha");
  EXPECT_EQ(have.size(), 3u);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1}));
}

TEST(CommandSource, EveryRegisteredCommandsNameIsItsMetadataName) {
  // Registers the real commands only if none are registered yet, so the test also works after an
  // earlier registration.
  if (command::Commands.empty()) commands::RegisterCommands();
  ASSERT_GT(command::Commands.size(), 90u);
  std::set<std::string_view> seen;
  for (const auto& command : command::Commands) {
    // Each command's own name must equal its metadata name and appear only once.
    EXPECT_EQ(command->CommandName(), command->GetMetadata().Name);
    EXPECT_TRUE(seen.insert(command->CommandName()).second) << "twice: " << command->CommandName();
  }
}

}  // namespace
}  // namespace quarn::plugin
