/*
 * Builds the help text and framework command records from command metadata, holds the registry of
 * command objects, and makes the shared instance, output and type options. GetUsage puts the lines
 * from UsageLines together with an optional ARGUMENTS section. ToCliCommand on CommandMetadata and
 * on Type passes that text to a cli::Command. Exit reports a failed write to standard output
 * before it ends the process.
 */
#include "plugin/command/command.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <iostream>

#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "sdk/skyvar/terminal/output_state.hpp"
#include "support/join.hpp"
#include "support/overloaded.hpp"

namespace quarn::command {

// Each element owns its command object, and the flags in that command's metadata point into the
// object's fields.
std::vector<std::unique_ptr<Command>> Commands;
namespace {

using support::Join;
using support::Overloaded;

}  // namespace

std::string UsageLines(std::string_view ns, std::string_view name, const UsageValue& usage) {
  // Every line starts with the literal ${COMMAND_NAME} (the braces are doubled for fmt) and ends
  // with the tail after a blank. An empty tail therefore leaves a trailing blank, as in
  // "${COMMAND_NAME} quarn instances ".
  auto line = [&](std::string_view tail) {
    return fmt::format("${{COMMAND_NAME}} {} {} {}", ns, name, tail);
  };
  // Monostate, a text and one vector of pieces each give one line. A vector of piece vectors gives
  // one line per inner vector, and an empty outer vector gives the empty string.
  return std::visit(Overloaded{
                        [&](std::monostate) { return line(""); },
                        [&](const std::string& tail) { return line(tail); },
                        [&](const std::vector<std::string>& pieces) { return line(Join(pieces, " ")); },
                        [&](const std::vector<std::vector<std::string>>& lines) {
                          std::vector<std::string> out;
                          for (const auto& pieces : lines) out.push_back(line(Join(pieces, " ")));
                          return Join(out, "\n\t ");
                        },
                    },
                    usage);
}

std::string CommandMetadata::GetUsage() const {
  // A second-model record carries its whole usage text in Usage as a string. Any other alternative
  // gives an empty text, and ArgsUsage is not read.
  if (SecondModel) {
    const auto* text = std::get_if<std::string>(&Usage);
    return text ? *text : "";
  }
  std::string usage = UsageLines(Namespace, Name, Usage);

  // The lines are first joined with nothing between them, only to test whether there is any text
  // at all. Lines that are all empty therefore add no ARGUMENTS section.
  std::string arguments =
      std::visit(Overloaded{
                     [](std::monostate) { return std::string(); },
                     [](const std::string& text) { return text; },
                     [](const std::vector<std::string>& lines) { return Join(lines, ""); },
                 },
                 ArgsUsage);
  if (arguments.empty()) return usage;
  // For lines, the join is redone with a newline and three blanks, so {"A is one.", "B is two."}
  // becomes "A is one.\n   B is two.".
  if (const auto* lines = std::get_if<std::vector<std::string>>(&ArgsUsage))
    arguments = Join(*lines, "\n   ");
  const auto& tables = constant::Translated();
  // The usage comes first, then a blank line, the translated heading and colon, and then a
  // newline, a tab and a blank before the arguments.
  return fmt::format("{}\n\n{}{}\n\t {}", usage, tables.ARGUMENTS, tables.SYMBOL_COLON, arguments);
}

cli::Command CommandMetadata::ToCliCommand() const {
  // Description becomes the one-line Usage and GetUsage becomes UsageText. No Action is set.
  return cli::Command{.Name = Name, .Usage = Description, .UsageText = GetUsage(), .Flags = Flags};
}

cli::Command Type::ToCliCommand() const {
  return MetaData.ToCliCommand();
}

void Exit(int status) {
  // Output that never arrived makes even a successful run a failure.
  if (sdk::terminal::ReportWriteError(std::cout, std::cerr) && status == 0) status = 1;
  std::cerr.flush();
  std::exit(status);
}

cli::Flag FlagInstance(std::string& destination) {
  return cli::StringFlag{
      .Name = "i, instance",
      .Usage = i18n::T(
          "Instance name. If not set, the context instance specified by '{{.INSTANCESET}}' will be used.",
          {{"INSTANCESET", sdk::terminal::CommandColor("${COMMAND_NAME} quarn instance-set")}}),
      .Destination = &destination,
  };
}

cli::Flag FlagOutput(std::string& destination) {
  return cli::StringFlag{
      .Name = "output",
      .Usage = i18n::T("Specify output format, only JSON is supported now."),
      .Destination = &destination,
  };
}

cli::Flag FlagType(const std::string& usage, const TypeTable& types, std::string& destination) {
  std::vector<std::string> keys;
  std::string variants;
  // TypeTable is a std::map, so the variants and the keys in the valid-values sentence both come
  // in key order.
  for (const auto& [key, type] : types) {
    keys.push_back(key);
    // Each variant adds TYPE_PREFIX, four blanks, the quoted key and ": ". Each of its help lines
    // then follows after TYPE_PREFIX and eight blanks.
    variants += constant::TYPE_PREFIX + constant::SPACE4 + constant::ValueString(key) + i18n::T(": ");
    for (const auto& line : type.Description)
      variants += constant::TYPE_PREFIX + constant::SPACE4 + constant::SPACE4 + line;
  }
  return cli::StringFlag{
      .Name = constant::FLAG_TYPE_NAME,
      .Usage = constant::ValidValuesForKeyInString(usage, keys) + variants,
      .Destination = &destination,
  };
}

}  // namespace quarn::command
