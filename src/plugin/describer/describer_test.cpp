/*
 * Checks the exact layout GetDescription produces for fields, groups and the sample with colours
 * off, and the text JsonStrUsage produces. P, Q and Q2 are the heading, field and nested-field
 * indentation levels the expected strings are built from.
 */
#include "plugin/describer/describer.hpp"

#include <gtest/gtest.h>

#include "plugin/constant/names.hpp"
#include "tests/support/scoped_colors.hpp"

namespace quarn::describer {
namespace {

const std::string P = constant::JSON_DESC_PREFIX;  // line break + 19 blanks
const std::string Q = P + "    ";                  // field lines
const std::string Q2 = Q + "    ";                 // sub-fields and group fields

TEST(Describer, LayoutOfFieldsGroupsAndSample) {
  // Colours are off, so the expected strings carry no escape sequences.
  testsupport::ScopedColors colors(false);
  BaseDescriberV2 d;
  // These fields cover choices, a list description, sub-fields with a hidden one, a hidden
  // required field that must vanish, and a field with no description.
  d.Fields = {
      {.Name = "mode", .Required = true, .Description = "The mode.", .Choices = {"on", "off"}},
      {.Name = "config",
       .Description = utils::Value::array({"Line a.", "Line b."}),
       .SubFields = {{.Name = "target", .Description = "Target."},
                     {.Name = "secret", .Required = true, .Description = "Hidden sub.", .Hidden = true}}},
      {.Name = "internal", .Required = true, .Description = "Not shown.", .Hidden = true},
      {.Name = "notes"},
  };
  // Group B's only field is hidden, so only its heading appears in the output.
  d.PartialFields = {
      {.Decription = "For type A:",
       .Fields = {{.Name = "a_req", .Required = true, .Description = "A req."},
                  {.Name = "a_opt", .Description = "A opt.", .Choices = {1, 2}}}},
      {.Decription = "For type B:", .Fields = {{.Name = "b", .Description = "Hidden.", .Hidden = true}}},
  };
  // The sample begins and ends with a line break; each one becomes P in the output.
  d.JsonSample = "\n{\n    \"mode\": \"on\"\n}\n";

  std::string want =
      "Lead." +
      // required fields: heading, a line of blanks, one line per field
      ("\n" + P + R"(The required fields in JSON data are "mode".)" + Q + Q +
       R"("mode": The mode. Valid values: "on", "off".)") +
      // optional fields; list descriptions continue one step deeper, sub-fields
      // (hidden ones too) one step deeper than their parent
      ("\n" + P + R"(The optional fields are "config", "notes".)" + Q + Q + R"("config": Line a.)" + Q2 +
       "Line b." + Q2 + R"("target": Target.)" + Q2 + R"("secret": Hidden sub.)" + Q + R"("notes": )") +
      // groups: heading, then their fields one step deeper
      ("\n" + P + "For type A:" + "\n" + Q + R"(Extra required fields are "a_req".)" + Q2 + Q2 +
       R"("a_req": A req.)" + "\n" + Q + R"(Extra option fields are "a_opt".)" + Q2 + Q2 +
       R"("a_opt": A opt. Valid values: "1", "2".)") +
      ("\n" + P + "For type B:") +
      ("\n" + P + "Sample JSON data:" + P + P + "{" + P + R"(    "mode": "on")" + P + "}" + P);
  EXPECT_EQ(d.GetDescription("Lead.", P), want);
}

TEST(Describer, MissingPiecesAreLeftOut) {
  testsupport::ScopedColors colors(false);
  // A describer with no fields, groups or sample returns only the lead line.
  EXPECT_EQ(BaseDescriberV2{}.GetDescription("Only the lead.", P), "Only the lead.");

  BaseDescriberV2 d;
  // A null description leaves only the valid values; the only optional field is hidden, so no
  // optional heading is written.
  d.Fields = {{.Name = "kind", .Required = true, .Description = nullptr, .Choices = {"a"}},
              {.Name = "hidden", .Description = "x", .Hidden = true}};
  EXPECT_EQ(d.GetDescription("L", P), "L\n" + P + R"(The required fields in JSON data are "kind".)" + Q + Q +
                                          R"("kind": Valid values: "a".)");
}

TEST(Describer, JsonStrUsagePointsToTheTypedHelp) {
  // The continuation is a line break, 30 blanks and one blank more, followed by the translated
  // sentence with the placeholder left unexpanded.
  EXPECT_EQ(
      JsonStrUsage("The JSON data.", "firewall-create"),
      "The JSON data.\n" + std::string(30, ' ') +
          " Enter '${COMMAND_NAME} quarn help firewall-create -t [type]' for details JSON data format.");
}

}  // namespace
}  // namespace quarn::describer
