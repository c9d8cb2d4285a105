/*
 * Reads option values typed as text into whole numbers, real numbers and yes/no values, and builds
 * the usage errors for options that are bad, missing or unknown. Each reader either returns the
 * parsed value or throws errors::InvalidValue with the option, the text and a translated rule
 * saying what the option takes. OptionValueMissing uses the same rule texts, so a missing number
 * and a malformed one are described alike.
 */
#include "plugin/command/option_value.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <limits>
#include <stdexcept>

#include "plugin/i18n/i18n.hpp"
#include "plugin/utils/number.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::command {
namespace {

using i18n::T;

std::string WholeNumberRule() {
  using Limits = std::numeric_limits<std::int64_t>;
  // The range shown is that of std::int64_t, the type ParseWhole fills.
  return T("It takes a whole number in decimal digits, from {{.Min}} to {{.Max}}.",
           {{"Min", Limits::min()}, {"Max", Limits::max()}});
}

std::string RealNumberRule() {
  return T("It takes a finite number in decimal notation, such as 0.5.");
}

}  // namespace

std::int64_t WholeOptionValue(std::string_view option, std::string_view text) {
  std::int64_t value = 0;
  // Every problem ParseWhole reports gives this same error, whatever its kind.
  if (utils::ParseWhole(text, value) != utils::NumberProblem::kNone)
    throw errors::InvalidValue(text, option, WholeNumberRule());
  return value;
}

double RealOptionValue(std::string_view option, std::string_view text) {
  double value = 0;
  if (utils::ParseReal(text, value) != utils::NumberProblem::kNone)
    throw errors::InvalidValue(text, option, RealNumberRule());
  return value;
}

bool FlagOptionValue(std::string_view option, std::string_view text) {
  // The parser's own reading, so that what passes here is read the same there.
  try {
    // to_flag_value turns words such as true or false into a number. A result above zero is yes;
    // zero or below is no.
    return CLI::detail::to_flag_value(std::string(text)) > 0;
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
    return !text.starts_with('-');  // a number too long to hold still says yes or no by its sign
  }
  // Control reaches this line only from the invalid_argument handler, which falls through: a word
  // the parser does not know is refused.
  throw errors::InvalidValue(text, option, T("It takes true or false."));
}

errors::InvalidUsageError OptionValueMissing(std::string_view option, NumberKind kind) {
  std::string message =
      T("'{{.Option}}' needs a value.", {{"Option", sdk::terminal::EntityNameColor(option)}});
  // Only number options get their rule appended after a blank. With kNone the message is the
  // single sentence.
  if (kind != NumberKind::kNone)
    message.append(" ").append(kind == NumberKind::kWhole ? WholeNumberRule() : RealNumberRule());
  return errors::InvalidUsageError(message);
}

errors::InvalidUsageError UnknownOptions(const std::vector<std::string>& options) {
  // The options are joined with blanks and colored together as one entity name.
  return errors::InvalidUsageError(
      T("Unknown option: {{.Options}}",
        {{"Options", sdk::terminal::EntityNameColor(fmt::format("{}", fmt::join(options, " ")))}}));
}

}  // namespace quarn::command
