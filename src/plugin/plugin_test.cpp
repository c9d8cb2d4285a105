#include "plugin/plugin.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "plugin/i18n/i18n_testing.hpp"

namespace quarn::plugin {
namespace {

TEST(ConvertToPluginFlags, NameAndUsageOnlyWhateverTheKind) {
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
    auto printer = WrapHelpPrinter([&](std::ostream&, const std::string&,
                                       const cli::HelpData& data) { seen = std::get<cli::Command>(data); },
                                   "ovc", c.args, variants);
    std::ostringstream out;
    printer(out, "", c.command);
    ASSERT_TRUE(seen) << c.name;
    EXPECT_EQ(seen->HelpName, c.wantHelpName) << c.name;
    bool variant = c.wantHelpName.ends_with("ua-rules");
    EXPECT_EQ(seen->Usage, variant ? "The UA variant." : "Create a rule.") << c.name;
  }
}

TEST(WrapHelpPrinter, ReplacesTheHostNameAndLocalizesTheDefaultNote) {
  i18n::ScopedT t(
      i18n::CatalogT({{"(", "\xEF\xBC\x88"}, {")", "\xEF\xBC\x89"}, {"default", "Standard"}, {": ", ": "}}));
  auto printer = WrapHelpPrinter(
      [](std::ostream& out, const std::string& templ, const cli::HelpData&) { out << templ; }, "ovc", {}, {});
  std::ostringstream out;
  cli::App app;
  printer(out, "${COMMAND_NAME} quarn x (a) --page value (default: 1)\n${COMMAND_NAME}", &app);
  EXPECT_EQ(out.str(), "ovc quarn x (a\xEF\xBC\x89 --page value \xEF\xBC\x88Standard: 1\xEF\xBC\x89\novc");
}

}  // namespace
}  // namespace quarn::plugin
