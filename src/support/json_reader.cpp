#include "support/json_reader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace support::json {
namespace {

// Length of the valid UTF-8 sequence at s[i], 0 when s[i] starts none
// (overlong forms, surrogates and values past U+10FFFF are invalid).
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  unsigned char c = b(0);
  if (c < 0x80) return 1;
  std::size_t len;
  unsigned code, min;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, code = c & 0x1Fu, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, code = c & 0x0Fu, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, code = c & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b(k) & 0x3Fu);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return len;
}

bool IsValidUTF8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Eight ASCII bytes at a time: most answers are ASCII throughout.
    if (i + 8 <= s.size()) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    std::size_t len = SequenceLength(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

struct Position {
  std::size_t line = 1, column = 1;
};

Position PositionOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  Position at;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}

[[noreturn]] void Fail(std::string_view text, std::size_t offset, std::string_view problem) {
  auto at = PositionOf(text, offset);
  throw SyntaxError(fmt::format("invalid JSON at line {}, column {}: {}", at.line, at.column, problem));
}

// The offset of the first '"' or '\\' at or after `i` (the text's size when
// there is none). Eight bytes at a time: most of an answer is the inside of
// strings, which the scan below otherwise steps through a byte at a time.
std::size_t NextQuoteOrBackslash(std::string_view text, std::size_t i) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  auto hasByte = [](std::uint64_t word, unsigned char byte) {
    std::uint64_t x = word ^ (kOnes * byte);
    return ((x - kOnes) & ~x & kHighs) != 0;
  };
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (hasByte(word, '"') || hasByte(word, '\\')) break;
  }
  for (; i < text.size(); ++i)
    if (text[i] == '"' || text[i] == '\\') return i;
  return text.size();
}

// Refuses nesting past kMaxDepth. With `firstOnly` the scan ends with the
// first value, as the reader does. With `lengths`, also notes the number of
// elements of every array, in the order the arrays start (the order of the
// reader's start_array events), so a consumer can size a list once.
void CheckDepth(std::string_view text, bool firstOnly, std::vector<std::size_t>* lengths = nullptr) {
  int depth = 0;
  bool inString = false, escaped = false;
  // Per open level: the index of its length in `lengths`, or -1 for an
  // object (or when lengths are not wanted).
  std::vector<std::ptrdiff_t> open;
  bool arrayJustOpened = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (inString && !escaped) i = NextQuoteOrBackslash(text, i);
    if (i == text.size()) break;
    char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (lengths != nullptr && arrayJustOpened && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      arrayJustOpened = false;
      if (c != ']') (*lengths)[static_cast<std::size_t>(open.back())] = 1;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) Fail(text, i, fmt::format("nested deeper than {} levels", kMaxDepth));
      if (lengths != nullptr) {
        if (c == '[') {
          open.push_back(static_cast<std::ptrdiff_t>(lengths->size()));
          lengths->push_back(0);
          arrayJustOpened = true;
        } else {
          open.push_back(-1);
        }
      }
    } else if (c == ']' || c == '}') {
      if (lengths != nullptr && !open.empty()) open.pop_back();
      if (--depth == 0 && firstOnly) return;
      if (depth < 0) return;  // the reader reports it
    } else if (c == ',' && lengths != nullptr && !open.empty() && open.back() >= 0) {
      ++(*lengths)[static_cast<std::size_t>(open.back())];
    }
  }
}

// The reader's token names, the only texts its messages may say were expected.
constexpr std::array<std::string_view, 16> kTokenNames = {"<uninitialized>",
                                                          "true literal",
                                                          "false literal",
                                                          "null literal",
                                                          "string literal",
                                                          "number literal",
                                                          "'['",
                                                          "'{'",
                                                          "']'",
                                                          "'}'",
                                                          "':'",
                                                          "','",
                                                          "<parse error>",
                                                          "end of input",
                                                          "'[', '{', or a literal",
                                                          "unknown token"};

// What went wrong, from the reader's message, without its id, its position
// and the text it had read: "invalid literal; expected '[', '{', or a literal".
std::string Problem(std::string message) {
  if (auto dash = message.find(" - "); dash != std::string::npos) {
    message.erase(0, dash + 3);
  } else if (auto colon = message.find(": "); colon != std::string::npos) {
    message.erase(0, colon + 2);
  }
  std::string expected;
  if (auto e = message.rfind("; expected "); e != std::string::npos) {
    std::string_view name = std::string_view(message).substr(e + 11);
    if (std::find(kTokenNames.begin(), kTokenNames.end(), name) != kTokenNames.end()) {
      expected = std::string(name);
      message.erase(e);
    }
  }
  if (auto read = message.find("; last read: "); read != std::string::npos) message.erase(read);
  if (!expected.empty()) message += "; expected " + expected;
  return message;
}

// The reader takes a NUL byte for the end of the text, so "123" followed by a
// NUL and anything at all reads as 123. A NUL is no part of any JSON text (a
// string must escape it), and one left after a value that read well can only
// follow that value: it is refused as anything else there is.
void FailAtTrailingNul(std::string_view text) {
  if (auto nul = text.find('\0'); nul != std::string_view::npos)
    Fail(text, nul, "unexpected NUL byte; expected end of input");
}

// Feeds `raw` to `sax`: the text with invalid UTF-8 replaced, its depth
// checked first, read from memory (a stream adapter costs a virtual call a byte).
template <class Sax>
void Feed(std::string_view raw, bool firstOnly, Sax& sax, std::vector<std::size_t>* lengths = nullptr) {
  std::string fixed;
  std::string_view text = raw;
  if (!IsValidUTF8(raw)) {
    fixed = ValidUTF8(raw);
    text = fixed;
  }
  CheckDepth(text, firstOnly, lengths);
  try {
    nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &sax,
                              nlohmann::json::input_format_t::json, !firstOnly);
  } catch (const nlohmann::json::parse_error& e) {
    Fail(text, e.byte == 0 ? 0 : e.byte - 1, Problem(e.what()));
  } catch (const nlohmann::json::out_of_range&) {
    // The reader's text quotes the number.
    throw SyntaxError("invalid JSON: a number is out of range");
  }
  if (!firstOnly) FailAtTrailingNul(text);
}

template <class Json>
Json Read(std::string_view raw, bool firstOnly) {
  Json value;
  nlohmann::detail::json_sax_dom_parser<Json> builder(value, true);
  Feed(raw, firstOnly, builder);
  return value;
}

// Passes the events on; the reader's errors come as parse_error events and
// are thrown, to be reported like those of Parse.
struct Forward {
  nlohmann::json_sax<Value>& to;
  // The element counts of the arrays, in the order they start: passed on as
  // start_array's length, which the reader itself leaves unknown.
  std::vector<std::size_t> lengths{};
  std::size_t next = 0;
  bool null() { return to.null(); }
  bool boolean(bool b) { return to.boolean(b); }
  bool number_integer(Value::number_integer_t n) { return to.number_integer(n); }
  bool number_unsigned(Value::number_unsigned_t n) { return to.number_unsigned(n); }
  bool number_float(Value::number_float_t n, const std::string& s) { return to.number_float(n, s); }
  bool string(std::string& s) { return to.string(s); }
  bool binary(Value::binary_t& b) { return to.binary(b); }
  bool start_object(std::size_t n) { return to.start_object(n); }
  bool key(std::string& k) { return to.key(k); }
  bool end_object() { return to.end_object(); }
  bool start_array(std::size_t n) { return to.start_array(next < lengths.size() ? lengths[next++] : n); }
  bool end_array() { return to.end_array(); }
  template <class Error>
  bool parse_error(std::size_t, const std::string&, const Error& e) {
    throw e;
  }
};

}  // namespace

void Read(std::string_view text, bool firstOnly, nlohmann::json_sax<Value>& events) {
  Forward forward{events};
  Feed(text, firstOnly, forward, &forward.lengths);
}

std::string ValidUTF8(std::string_view text) {
  std::string out;
  std::size_t done = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = SequenceLength(text, i);
    if (len > 0) {
      i += len;
      continue;
    }
    out.append(text.substr(done, i - done)).append("\xEF\xBF\xBD");
    done = ++i;
  }
  if (done == 0) return std::string(text);
  out.append(text.substr(done));
  return out;
}

std::string_view WithoutBOM(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view AtValue(std::string_view text) {
  text = WithoutBOM(text);
  std::size_t start = 0;
  while (start < text.size() && IsWhiteSpace(text[start])) ++start;
  return text.substr(start);
}

Value Parse(std::string_view text) {
  return Read<Value>(text, false);
}

nlohmann::json ParseSorted(std::string_view text) {
  return Read<nlohmann::json>(text, false);
}

Value ParseFirst(std::string_view text) {
  return Read<Value>(text, true);
}

nlohmann::json ParseFirstSorted(std::string_view text) {
  return Read<nlohmann::json>(text, true);
}

bool Valid(std::string_view text) {
  try {
    CheckDepth(text, false);
  } catch (const SyntaxError&) {
    return false;
  }
  // No JSON text holds a NUL byte, and the reader would stop at one.
  return text.find('\0') == std::string_view::npos && Value::accept(ValidUTF8(text));
}

}  // namespace support::json
