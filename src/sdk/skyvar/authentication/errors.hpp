#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The three kinds of failure the token services report, and the error bodies
// they are read from.
namespace sdk::authentication {

/// The token was refused as invalid or expired.
class InvalidTokenError : public std::runtime_error {
 public:
  explicit InvalidTokenError(std::string description);
  std::string Description;
};

/// The grant was refused.
class InvalidGrantTypeError : public std::runtime_error {
 public:
  explicit InvalidGrantTypeError(std::string description);
  std::string Description;
};

/// Any other error the service named.
class ServerError : public std::runtime_error {
 public:
  ServerError(int statusCode, std::string errorCode, std::string description);
  int StatusCode;
  std::string ErrorCode;
  std::string Description;
};

/// The IAM service's error body.
struct IAMError {
  std::string ErrorCode;     // "errorCode"
  std::string ErrorMessage;  // "errorMessage"
  std::string ErrorDetails;  // "errorDetails"
};

/// The UAA server's error body.
struct UAAError {
  std::string ErrorCode;    // "error"
  std::string Description;  // "error_description"
};

/// The error body, or none when `body` is not such JSON.
std::optional<IAMError> ParseIAMError(std::string_view body);
std::optional<UAAError> ParseUAAError(std::string_view body);

}  // namespace sdk::authentication
