/*
 * Builds the localized error kinds the token clients throw and reads the IAM and UAA error bodies
 * out of a REST error's message. Each parser returns no value when the body is not JSON, is not an
 * object, or has a member that is not text. The caller then rethrows the original REST error.
 */
#include "sdk/skyvar/authentication/errors.hpp"

#include <nlohmann/json.hpp>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/authentication/internal.hpp"
#include "support/json_reader.hpp"

namespace sdk::authentication {
namespace {

// The body as a JSON object, or none; null reads as an object without members.
std::optional<nlohmann::json> ParseObject(std::string_view body) {
  nlohmann::json value;
  try {
    value = support::json::ParseSorted(body);
  } catch (const support::json::SyntaxError&) {
    return std::nullopt;
  }
  // Arrays, numbers and strings are not error bodies. A JSON null becomes an empty object, so
  // every member reads as empty.
  if (!(value.is_object() || value.is_null())) return std::nullopt;
  if (value.is_null()) value = nlohmann::json::object();
  return value;
}

}  // namespace

InvalidTokenError::InvalidTokenError(std::string description)
    : std::runtime_error(i18n::T("Invalid token: ") + description), Description(std::move(description)) {}

InvalidGrantTypeError::InvalidGrantTypeError(std::string description)
    : std::runtime_error(i18n::T("Invalid grant type: ") + description),
      Description(std::move(description)) {}

// The message is filled from a template with named placeholders. The three values are also kept as
// fields.
ServerError::ServerError(int statusCode, std::string errorCode, std::string description)
    : std::runtime_error(
          i18n::T("Remote server error. Status code: {{.StatusCode}}, error code: {{.ErrorCode}}, message: "
                  "{{.Message}}",
                  {{"StatusCode", statusCode}, {"ErrorCode", errorCode}, {"Message", description}})),
      StatusCode(statusCode),
      ErrorCode(std::move(errorCode)),
      Description(std::move(description)) {}

std::optional<IAMError> ParseIAMError(std::string_view body) {
  auto object = ParseObject(body);
  if (!object) return std::nullopt;
  // StringMember throws std::invalid_argument on a non-text member, and this turns it into no
  // value instead of an exception.
  try {
    return IAMError{internal::StringMember(*object, "errorCode"),
                    internal::StringMember(*object, "errorMessage"),
                    internal::StringMember(*object, "errorDetails")};
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

std::optional<UAAError> ParseUAAError(std::string_view body) {
  auto object = ParseObject(body);
  if (!object) return std::nullopt;
  try {
    return UAAError{internal::StringMember(*object, "error"),
                    internal::StringMember(*object, "error_description")};
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace sdk::authentication
