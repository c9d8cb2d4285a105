#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

// The one JSON writer of the program: every JSON text it prints or saves goes
// through here, so escapes and number forms are the same everywhere.
namespace support::json {

using Value = nlohmann::ordered_json;

/// How deep JSON values may nest (arrays and objects inside each other), on
/// reading and on writing alike: deeper input is refused with an error instead
/// of exhausting the stack of whatever walks it later.
inline constexpr int kMaxDepth = 1000;

/// A value that has no JSON form: a NaN or an infinite number, or a value
/// nested deeper than kMaxDepth.
class UnsupportedValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Compact form: no blanks, members in insertion order. Both forms throw
/// UnsupportedValueError for a NaN or infinite number.
std::string Compact(const Value& value);

/// Indented form: one member or element per line, `width` blanks per level,
/// ": " after keys; empty arrays and objects as [] and {}.
std::string Indent(const Value& value, int width = 4);

/// A JSON string literal for `text`: "<", ">", "&", U+2028 and U+2029 escaped
/// as \uXXXX, control characters escaped, invalid UTF-8 bytes as \ufffd.
std::string Quote(std::string_view text);
/// Quote(text) added to the end of `out`.
void AppendQuoted(std::string& out, std::string_view text);

/// The number form a JSON reader expects: whole-valued numbers without a
/// fraction, others in the shortest form that reads back the same, exponent
/// form only below 1e-6 or from 1e21; digits past the shortest form are
/// zeros (2^60 is 1152921504606847000). "NaN", "+Inf" and "-Inf" for the
/// numbers JSON cannot hold.
std::string FormatNumber(double number);

/// Same as the overloads above for a JSON value with sorted keys.
std::string Compact(const nlohmann::json& value);
std::string Indent(const nlohmann::json& value, int width = 4);

}  // namespace support::json
