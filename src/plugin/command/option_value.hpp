#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/errors/errors.hpp"

// The reading of option values and the usage errors of a command line that
// cannot be read, shared by both command models, so that an option is read
// the same way and refused in the same words whichever model parses it.
namespace quarn::command {

/// The kind of number an option takes, if any.
enum class NumberKind { kNone, kWhole, kReal };

/// The value of the whole-number option `option` ("--page") given as `text`:
/// a decimal number within 64 bits. Anything else, an empty text included,
/// is a usage error naming the option and the text, then what it takes.
std::int64_t WholeOptionValue(std::string_view option, std::string_view text);
/// The value of the real-number option `option` given as `text`: a finite
/// number in decimal notation; anything else is a usage error as above.
double RealOptionValue(std::string_view option, std::string_view text);

/// The value of the yes/no option `option` given as `text` ("--force=false"):
/// a word the parser takes for a yes or a no ("true", "false", "on", "off",
/// "yes", "no", "1", "0" ...); anything else is a usage error as above.
bool FlagOptionValue(std::string_view option, std::string_view text);

/// The usage error of an option given without its value, saying what a
/// number option takes.
errors::InvalidUsageError OptionValueMissing(std::string_view option, NumberKind kind);

/// The usage error of options the command does not have, named as typed.
errors::InvalidUsageError UnknownOptions(const std::vector<std::string>& options);

}  // namespace quarn::command
