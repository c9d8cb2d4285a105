/*
 * Checks the usage layout GetUsage gives for each shape of UsageValue and ArgsUsageValue. Also
 * checks the fields Type::ToCliCommand hands to the framework command, and the names, destinations
 * and usage texts of the shared options. Every table case builds metadata with namespace quarn and
 * name instances, then compares the whole usage text.
 */
#include "plugin/command/command.hpp"

#include <gtest/gtest.h>

#include "tests/support/scoped_colors.hpp"

namespace quarn::command {
namespace {

using Lines = std::vector<std::vector<std::string>>;
using Pieces = std::vector<std::string>;

TEST(GetUsage, LayoutsOfUsageAndArguments) {
  struct Case {
    // The name is streamed into the failure message, so a failing row says which layout broke.
    const char* name;
    // Written as {}, usage and args are monostate.
    UsageValue usage;
    ArgsUsageValue args;
    // When true, GetUsage returns the Usage string unchanged and ignores args, as the last case
    // shows with "ignored".
    bool secondModel;
    // The whole expected text. An empty Lines vector gives "" because there is neither a usage
    // line nor arguments.
    std::string want;
  } cases[] = {
      {"nothing: one line ending in a blank", {}, {}, false, "${COMMAND_NAME} quarn instances "},
      {"pieces joined by blanks",
       Pieces{"DNS_DOMAIN_ID", "[-i, --instance INSTANCE_NAME]", "[--output FORMAT]"},
       {},
       false,
       "${COMMAND_NAME} quarn instances DNS_DOMAIN_ID [-i, --instance INSTANCE_NAME] [--output FORMAT]"},
      {"text tail and text arguments", std::string("[NAME] [--unset]"),
       std::string("NAME is a name. It is optional."), false,
       "${COMMAND_NAME} quarn instances [NAME] [--unset]\n\nARGUMENTS: \n\t NAME is a name. It is optional."},
      {"argument lines joined by a newline and three blanks",
       {},
       Pieces{"A is one.", "B is two."},
       false,
       "${COMMAND_NAME} quarn instances \n\nARGUMENTS: \n\t A is one.\n   B is two."},
      {"several usage lines",
       Lines{{"A", "B"}, {"C"}},
       {},
       false,
       "${COMMAND_NAME} quarn instances A B\n\t ${COMMAND_NAME} quarn instances C"},
      {"no usage lines at all", Lines{}, {}, false, ""},
      {"empty argument lines add no section", {}, Pieces{"", ""}, false, "${COMMAND_NAME} quarn instances "},
      {"second model: the usage text as it is", std::string("whole\ttext "), std::string("ignored"), true,
       "whole\ttext "},
  };
  // EXPECT_EQ does not stop the loop, so every case is checked even after one fails.
  for (const auto& c : cases) {
    // Description and Flags stay empty because GetUsage reads neither of them.
    CommandMetadata m{.Namespace = "quarn",
                      .Name = "instances",
                      .ArgsUsage = c.args,
                      .Usage = c.usage,
                      .SecondModel = c.secondModel};
    EXPECT_EQ(m.GetUsage(), c.want) << c.name;
  }
}

TEST(ToCliCommand, CarriesNameDescriptionUsageAndFlags) {
  std::string dest;
  CommandMetadata m{.Namespace = "quarn",
                    .Name = "overview",
                    .Description = "Show it.",
                    .Usage = Pieces{"DNS_DOMAIN_ID"},
                    .Flags = {FlagOutput(dest)}};
  // The metadata is wrapped in a Type, so this also checks that Type::ToCliCommand forwards to its
  // metadata.
  auto c = Type{.MetaData = m}.ToCliCommand();
  EXPECT_EQ(c.Name, "overview");
  EXPECT_EQ(c.Usage, "Show it.");
  // A Pieces value with one element gives a single usage line with no trailing blank.
  EXPECT_EQ(c.UsageText, "${COMMAND_NAME} quarn overview DNS_DOMAIN_ID");
  ASSERT_EQ(c.Flags.size(), 1u);
  EXPECT_EQ(cli::FlagName(c.Flags[0]), "output");
  // ToCliCommand attaches no action.
  EXPECT_FALSE(c.Action);
}

TEST(SharedFlags, NamesDestinationsAndUsage) {
  // Colors are off for this test, so the command inside the instance usage compares as plain text.
  testsupport::ScopedColors colors(false);
  std::string instance, output, type;
  auto i = std::get<cli::StringFlag>(FlagInstance(instance));
  EXPECT_EQ(i.Name, "i, instance");
  EXPECT_EQ(i.Destination, &instance);
  // The {{.INSTANCESET}} field of the translated text is filled with the command text, which is
  // uncolored here.
  EXPECT_EQ(
      i.Usage,
      "Instance name. If not set, the context instance specified by '${COMMAND_NAME} quarn instance-set' "
      "will be used.");
  auto o = std::get<cli::StringFlag>(FlagOutput(output));
  EXPECT_EQ(o.Name, "output");
  EXPECT_EQ(o.Destination, &output);

  // The table is written with ua-rules first, yet the expected usage lists lockdowns first, which
  // is the map's key order.
  TypeTable types{{"ua-rules", Type{.Description = {"User agent.", "Second line."}}},
                  {"lockdowns", Type{.Description = {"Lockdown."}}}};
  auto t = std::get<cli::StringFlag>(FlagType("Type of rule.", types, type));
  EXPECT_EQ(t.Name, "t, type");
  EXPECT_EQ(t.Destination, &type);
  // These 27 blanks are the indent after each newline in the variant lines.
  const std::string p(27, ' ');
  // Each variant line is a newline, 27 blanks, four blanks, the quoted name, a colon and a blank.
  // Each help line is a newline, 27 blanks and eight blanks before the text.
  EXPECT_EQ(t.Usage, "Valid values for \"Type of rule.\" are \"lockdowns\", \"ua-rules\"." +
                         ("\n" + p + "    \"lockdowns\": \n" + p + "        Lockdown.") +
                         ("\n" + p + "    \"ua-rules\": \n" + p + "        User agent.\n" + p +
                          "        Second line."));

  // An empty table leaves nothing between "are" and the period, and adds no variant lines.
  auto empty = std::get<cli::StringFlag>(FlagType("Type.", {}, type));
  EXPECT_EQ(empty.Usage, "Valid values for \"Type.\" are .");
}

}  // namespace
}  // namespace quarn::command
