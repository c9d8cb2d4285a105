/*
 * Builds the help text for a command's JSON input from the fields it declares. GetDescription
 * writes the top-level required block, then the optional block, then for each partial group its
 * heading and that group's own blocks one step deeper, and finally the sample JSON. FieldBlock
 * picks the visible fields of one kind and writes the heading, and FieldText writes each field
 * with its sub-fields recursively, one more SPACE4 per level.
 */
#include "plugin/describer/describer.hpp"

#include "plugin/constant/builders.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::describer {
namespace {

using constant::LINE_BREAK;
using constant::SPACE4;

// A description that is neither a string nor an array made only of strings gives empty text, so at
// most the valid-values text from Choices is shown.
std::string DescriptionText(const Field& f, const std::string& prefix) {
  std::string text;
  if (f.Description.is_string()) {
    text = f.Description.get<std::string>();
  } else if (f.Description.is_array() && std::all_of(f.Description.begin(), f.Description.end(),
                                                     [](const auto& l) { return l.is_string(); })) {
    // Continuation lines sit one step deeper than the field line.
    bool first = true;
    for (const auto& line : f.Description) {
      // The prefix starts with a line break, so each later list item begins a new line one SPACE4
      // deeper than the field's own line.
      if (!first) text += prefix + SPACE4;
      text += line.get<std::string>();
      first = false;
    }
  }
  if (!f.Choices.empty()) text = constant::ValidValuesString(text, f.Choices);
  return text;
}

std::string FieldText(const Field& f, const std::string& prefix) {
  std::string text = constant::BuildDesc(prefix, f.Name, DescriptionText(f, prefix));
  // Sub-fields are not filtered on Hidden, and each nesting level adds one SPACE4.
  for (const auto& sub : f.SubFields) text += FieldText(sub, prefix + SPACE4);
  return text;
}

enum class Kind { kRequired, kOptional };

// The heading over the selected fields' names, a line holding only the
// prefix's blanks, then one line per field; empty when no field is selected.
std::string FieldBlock(Kind kind, bool group, const std::vector<Field>& fields, const std::string& prefix) {
  std::vector<const Field*> selected;
  for (const auto& f : fields)
    if (!f.Hidden && f.Required == (kind == Kind::kRequired)) selected.push_back(&f);
  if (selected.empty()) return "";
  std::vector<std::string> names;
  for (const auto* f : selected) names.push_back(f->Name);
  std::string block;
  if (group)
    block = constant::ExtraFieldsString(names, kind == Kind::kRequired);
  else
    block = kind == Kind::kRequired ? constant::RequiredFieldsString(names)
                                    : constant::OptionalFieldsString(names);
  // The prefix on its own gives the line of blanks under the heading; each FieldText then starts
  // its own line with the same prefix, which is the doubled Q in the tests.
  block += prefix;
  for (const auto* f : selected) block += FieldText(*f, prefix);
  return block;
}

// Each search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again: "a\nb" with "\n" replaced by "\n  " becomes "a\n  b" in a single pass.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

}  // namespace

std::string BaseDescriberV2::GetDescription(const std::string& leadingLine, const std::string& prefix) const {
  std::string text = leadingLine;
  for (Kind kind : {Kind::kRequired, Kind::kOptional}) {
    std::string block = FieldBlock(kind, false, Fields, prefix + SPACE4);
    // Top-level fields sit one SPACE4 deeper than the heading; an empty block adds nothing, not
    // even the line break.
    if (!block.empty()) text += LINE_BREAK + prefix + block;
  }
  for (const auto& group : PartialFields) {
    // A group's heading is written even when all its fields are hidden.
    text += LINE_BREAK + prefix + group.Decription;
    for (Kind kind : {Kind::kRequired, Kind::kOptional}) {
      std::string block = FieldBlock(kind, true, group.Fields, prefix + SPACE4 + SPACE4);
      if (!block.empty()) text += LINE_BREAK + prefix + SPACE4 + block;
    }
  }
  // Every line break in the sample becomes the prefix, so each sample line starts at the prefix; a
  // sample that begins with a line break yields the doubled prefix after the "Sample JSON data:"
  // heading.
  if (!JsonSample.empty())
    text += LINE_BREAK + prefix + i18n::T("Sample JSON data:") + prefix +
            ReplaceAll(JsonSample, LINE_BREAK, prefix);
  return text;
}

std::string JsonStrUsage(const std::string& line1, const std::string& command) {
  // The help command is coloured as a whole, placeholder included.
  std::string help = sdk::terminal::CommandColor("${COMMAND_NAME} " + constant::QUARN_NAMESPACE + " help " +
                                                 command + " -t [type]");
  return line1 + constant::FLAG_PREFIX + " " +
         i18n::T("Enter '{{.COMMAND}}' for details JSON data format.", {{"COMMAND", help}});
}

}  // namespace quarn::describer
