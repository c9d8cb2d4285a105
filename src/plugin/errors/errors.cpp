/*
 * Builds the texts of the plug-in's usage errors. Every factory returns an InvalidUsageError,
 * whose constructor puts T("Incorrect Usage.") before the message for what() while Message keeps
 * the bare message. Values and target names are coloured with the terminal's entity colour; the
 * free message passed to InvalidParameter and InvalidValue is not coloured.
 */
#include "plugin/errors/errors.hpp"

#include "plugin/constant/builders.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::errors {
namespace {

std::string UsageText(const std::string& message) {
  std::string text = i18n::T("Incorrect Usage.");
  // An empty message gives the translated heading alone, with no trailing blank.
  if (!message.empty()) text += constant::SPACE + message;
  return text;
}

std::string NotValidSentence(std::string_view value, std::string_view target) {
  return i18n::T(
      "The value \"{{.Value}}\" is not valid for \"{{.Target}}\".",
      {{"Value", sdk::terminal::EntityNameColor(value)}, {"Target", sdk::terminal::EntityNameColor(target)}});
}

}  // namespace

InvalidUsageError::InvalidUsageError(std::string message)
    : std::runtime_error(UsageText(message)), message_(std::move(message)) {}

InvalidUsageError InputMissing(std::string_view input) {
  return InvalidUsageError(
      i18n::T("'{{.Input}}' is required.", {{"Input", sdk::terminal::EntityNameColor(input)}}));
}

InvalidUsageError InvalidString(std::string_view value, std::string_view target,
                                const std::vector<std::string>& supported) {
  // A blank joins the not-valid sentence to the valid-values text for the target.
  return InvalidUsageError(NotValidSentence(value, target) + " " +
                           constant::ValidValuesForKeyInString(target, supported));
}

InvalidUsageError InvalidParameter(std::string_view msg) {
  // `msg` goes into the template as given, without colouring.
  return InvalidUsageError(i18n::T("Invalid parameter. {{.Msg}}", {{"Msg", msg}}));
}

InvalidUsageError InvalidValue(std::string_view value, std::string_view target, std::string_view msg) {
  return InvalidUsageError(NotValidSentence(value, target) + constant::SPACE + std::string(msg));
}

JSONParseError::JSONParseError() : std::runtime_error(i18n::T("Unable to parse JSON")) {}

}  // namespace quarn::errors
