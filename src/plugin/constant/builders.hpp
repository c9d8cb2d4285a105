#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugin/utils/utils.hpp"
#include "support/translate.hpp"

// Builders that word help texts and validation failures the same way
// everywhere: quoted values, lists of valid values and the headings of JSON
// field lists. Every word goes through the plug-in's translate function; the
// overloads taking a translate function serve the start-up step that builds
// the tables, which must not depend on the current one.
namespace quarn::constant {

/// T("\"{{.Value}}\""): the value in the locale's quotation marks.
std::string ValueString(std::string_view value);
std::string ValueString(const support::TranslateFunc& t, std::string_view value);

/// Each choice as utils::ToString, quoted with ValueString, joined with T(", ").
std::string ChoicesString(const utils::Values& choices);
std::string ChoicesString(const support::TranslateFunc& t, const utils::Values& choices);

/// The same strings as dynamic values, in the same order.
utils::Values StringSliceToInterfaceSlice(const std::vector<std::string>& list);

/// One field line of JSON-input help: prefix + ValueString(key) + T(": ") + desc.
std::string BuildDesc(std::string_view prefix, std::string_view key, std::string_view desc);

/// T("Valid values for {{.Key}} are {{.Choices}}.") with the quoted key in the
/// entity colour.
std::string ValidValuesForKey(std::string_view key, const utils::Values& choices);
std::string ValidValuesForKeyInString(std::string_view key, const std::vector<std::string>& choices);

/// [line + " "] + T("Valid values") + T(": ") + ChoicesString(choices) + T(".");
/// the line and its blank only when the line is not empty.
std::string ValidValuesString(std::string_view line, const utils::Values& choices);
std::string ValidValuesString(const support::TranslateFunc& t, std::string_view line,
                              const utils::Values& choices);
std::string ValidValuesStringForStringChoices(std::string_view line, const std::vector<std::string>& choices);

/// T("The required fields in JSON data are") + " " + the quoted names + T(".").
std::string RequiredFieldsString(const std::vector<std::string>& names);

/// T("The optional fields are") + " " + the quoted names + T(".").
std::string OptionalFieldsString(const std::vector<std::string>& names);

/// T("Extra required fields are") or T("Extra option fields are") + " " + the
/// quoted names + T(".").
std::string ExtraFieldsString(const std::vector<std::string>& names, bool required);

}  // namespace quarn::constant
