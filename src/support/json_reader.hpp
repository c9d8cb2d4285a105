#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/json_writer.hpp"

// The one JSON reader of the program: every JSON text it reads (answers,
// configuration and cache files, input given on the command line) comes
// through here, so every reader has the same limits and the same errors.
//
// - A byte that is not part of valid UTF-8 reads as U+FFFD, so one bad byte in
//   a name does not cost the whole answer.
// - Arrays and objects nested deeper than kMaxDepth are refused before
//   anything is built from them.
// - Errors say where the text goes wrong and what was expected there, in the
//   program's words, and never quote the text (a file may hold secrets).
namespace support::json {

/// A text that is not JSON, or is nested too deeply.
class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The one JSON value of `text` (blanks around it allowed; nothing else, a NUL
/// byte included, may follow it). Throws SyntaxError.
Value Parse(std::string_view text);
/// As Parse, with keys in sorted order.
nlohmann::json ParseSorted(std::string_view text);

/// The first JSON value of `text`; whatever follows it is ignored. Throws SyntaxError.
Value ParseFirst(std::string_view text);
nlohmann::json ParseFirstSorted(std::string_view text);

/// The events of the JSON value of `text` (with `firstOnly`, of the first
/// value; whatever follows it is ignored) sent to `events` as it is read, with
/// the limits and errors of Parse: throws SyntaxError. Nothing is built here.
/// Unlike the reader underneath, start_array is told the number of elements
/// the array holds.
void Read(std::string_view text, bool firstOnly, nlohmann::json_sax<Value>& events);

/// Whether `text` is one JSON value that Parse accepts.
bool Valid(std::string_view text);

/// `text` with every byte that is not part of a valid UTF-8 sequence replaced
/// by U+FFFD (one for each such byte).
std::string ValidUTF8(std::string_view text);

/// `text` without a leading UTF-8 byte-order mark.
std::string_view WithoutBOM(std::string_view text);

/// The UTF-8 byte-order mark, which the reader passes over at the very start of a text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
/// Whether the reader passes over `c` around a value: JSON white space.
bool IsWhiteSpace(char c);
/// `text` from where the reader starts reading its value: past a leading
/// byte-order mark, then past white space. Whoever judges a text by its first
/// byte looks there, so it sees what the reader sees.
std::string_view AtValue(std::string_view text);

}  // namespace support::json
