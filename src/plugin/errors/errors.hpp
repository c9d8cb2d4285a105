#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The plug-in's usage errors and the error kinds callers tell apart.
namespace quarn::errors {

/// A command was used wrongly: a missing or invalid argument, option or input
/// value. The dispatcher answers it with the command's usage. Its text is
/// T("Incorrect Usage.") alone when the message is empty, else followed by a
/// blank and the message.
class InvalidUsageError : public std::runtime_error {
 public:
  explicit InvalidUsageError(std::string message);
  /// The message after "Incorrect Usage.".
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

/// A required argument or option is absent: T("'{{.Input}}' is required.")
/// with the name(s) in the entity colour.
InvalidUsageError InputMissing(std::string_view input);

/// `value` is not one of `supported` for `target`: the value-not-valid
/// sentence and the valid values for `target`.
InvalidUsageError InvalidString(std::string_view value, std::string_view target,
                                const std::vector<std::string>& supported);

/// T("Invalid parameter. {{.Msg}}") with `msg` as given.
InvalidUsageError InvalidParameter(std::string_view msg);

/// `value` is not valid for `target`: the value-not-valid sentence, a blank and `msg`.
InvalidUsageError InvalidValue(std::string_view value, std::string_view target, std::string_view msg);

/// The user is not logged in to the host. Its text is "NotLoggedIn".
class NotLoggedIn : public std::runtime_error {
 public:
  NotLoggedIn() : std::runtime_error("NotLoggedIn") {}
};

/// A command's JSON input cannot be parsed: T("Unable to parse JSON").
class JSONParseError : public std::runtime_error {
 public:
  JSONParseError();
};

}  // namespace quarn::errors
