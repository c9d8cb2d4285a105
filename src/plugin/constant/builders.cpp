/*
 * Implements the wording helpers. Each overload without a translate function forwards to its twin
 * with i18n::CurrentT(), so both paths produce the same text. ValueString and ChoicesString are
 * the base pieces, and the valid-values and field-list builders compose them. The three field-list
 * headings share the private Heading helper.
 */
#include "plugin/constant/builders.hpp"

#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::constant {
namespace {

// With identity translations, heading "The optional fields are" and names {a, b} give: The
// optional fields are "a", "b".
std::string Heading(std::string_view heading, const std::vector<std::string>& names) {
  return std::string(heading) + " " + ChoicesString(StringSliceToInterfaceSlice(names)) + i18n::T(".");
}

}  // namespace

std::string ValueString(std::string_view value) {
  return ValueString(i18n::CurrentT(), value);
}

std::string ValueString(const support::TranslateFunc& T, std::string_view value) {
  return T("\"{{.Value}}\"", {{"Value", value}});
}

std::string ChoicesString(const utils::Values& choices) {
  return ChoicesString(i18n::CurrentT(), choices);
}

std::string ChoicesString(const support::TranslateFunc& t, const utils::Values& choices) {
  // Wraps t so that the fixed separators can be translated by id alone, with no arguments.
  auto T = [&t](std::string_view id) { return t(id, {}); };
  std::string out;
  std::string comma = T(", ");
  for (const auto& choice : choices) {
    // The separator goes only between items: {x, y, z} yields "x", "y", "z", and no choices yield
    // an empty string.
    if (!out.empty()) out += comma;
    out += ValueString(t, utils::ToString(choice));
  }
  return out;
}

utils::Values StringSliceToInterfaceSlice(const std::vector<std::string>& list) {
  return utils::Values(list.begin(), list.end());
}

std::string BuildDesc(std::string_view prefix, std::string_view key, std::string_view desc) {
  // With identity translations, prefix "  ", key "name" and desc "The name" give: "name": The
  // name, preceded by the two spaces.
  return std::string(prefix) + ValueString(key) + i18n::T(": ") + std::string(desc);
}

std::string ValidValuesForKey(std::string_view key, const utils::Values& choices) {
  // Only the quoted key is coloured; the choices stay plain.
  return i18n::T(
      "Valid values for {{.Key}} are {{.Choices}}.",
      {{"Key", sdk::terminal::EntityNameColor(ValueString(key))}, {"Choices", ChoicesString(choices)}});
}

std::string ValidValuesForKeyInString(std::string_view key, const std::vector<std::string>& choices) {
  return ValidValuesForKey(key, StringSliceToInterfaceSlice(choices));
}

std::string ValidValuesString(std::string_view line, const utils::Values& choices) {
  return ValidValuesString(i18n::CurrentT(), line, choices);
}

std::string ValidValuesString(const support::TranslateFunc& t, std::string_view line,
                              const utils::Values& choices) {
  // Same id-only wrapper as in ChoicesString, for the fixed words of this line.
  auto T = [&t](std::string_view id) { return t(id, {}); };
  std::string out;
  // An empty line gives just "Valid values: ..." with no leading blank.
  if (!line.empty()) out = std::string(line) + " ";
  return out + T("Valid values") + T(": ") + ChoicesString(t, choices) + T(".");
}

std::string ValidValuesStringForStringChoices(std::string_view line,
                                              const std::vector<std::string>& choices) {
  return ValidValuesString(line, StringSliceToInterfaceSlice(choices));
}

std::string RequiredFieldsString(const std::vector<std::string>& names) {
  return Heading(i18n::T("The required fields in JSON data are"), names);
}

std::string OptionalFieldsString(const std::vector<std::string>& names) {
  return Heading(i18n::T("The optional fields are"), names);
}

std::string ExtraFieldsString(const std::vector<std::string>& names, bool required) {
  // The flag picks only the heading; the names are formatted the same either way.
  return Heading(required ? i18n::T("Extra required fields are") : i18n::T("Extra option fields are"), names);
}

}  // namespace quarn::constant
