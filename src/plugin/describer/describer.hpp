#pragma once

#include <string>
#include <vector>

#include "plugin/utils/utils.hpp"

// Help texts for a command's JSON input, built from the fields the command
// declares.
namespace quarn::describer {

/// One field of a JSON input.
struct Field {
  /// The JSON key.
  std::string Name{};
  bool Required = false;
  /// A string, or a list of strings shown one per line; anything else shows no description.
  utils::Value Description{};
  /// Leaves a top-level or group field out of the help; sub-fields are always shown.
  bool Hidden = false;
  /// For the command's own use; not shown.
  utils::Value Default{};
  /// The valid values, shown after the description.
  utils::Values Choices{};
  /// For the command's own use; not shown.
  std::string Type{};
  /// Nested fields, shown below the field one level deeper.
  std::vector<Field> SubFields{};
};

/// The fields of one variant of the input, under a heading of their own.
struct PartialFields {
  /// The group's heading line.
  std::string Decription{};
  std::vector<Field> Fields{};
};

/// The JSON input of a command, embedded by the commands that describe theirs this way.
struct BaseDescriberV2 {
  std::vector<Field> Fields{};
  /// The sample JSON text; none is shown when empty.
  std::string JsonSample{};
  std::vector<describer::PartialFields> PartialFields{};

  /// The help text: `leadingLine`, then the required and optional fields,
  /// each group with its own required and optional fields, and the sample.
  /// Every piece starts on a new line at `prefix` (callers pass
  /// constant::JSON_DESC_PREFIX); fields sit one or more indentation steps deeper.
  std::string GetDescription(const std::string& leadingLine, const std::string& prefix) const;
};

/// The usage text of a json-str option that points to the command's typed
/// help: line1, then on a continuation line T("Enter '{{.COMMAND}}' for
/// details JSON data format.") with the help command in the command colour.
/// "${COMMAND_NAME}" stays in the text for the help printer to replace.
std::string JsonStrUsage(const std::string& line1, const std::string& command);

}  // namespace quarn::describer
