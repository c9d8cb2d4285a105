#include <array>
#include <string>

#include "sdk/skyvar/trace/trace.hpp"
#include "support/json_reader.hpp"

// Masking is a hand-written scan rather than regular expressions: a trace can
// hold megabytes of body, and the scan runs in one pass without backtracking.
namespace sdk::trace {
namespace {

// The words that mark a credential in a pair name or a JSON key.
constexpr std::array<std::string_view, 10> kSecretWords = {
    "password",    "token",  "apikey",     "api_key",    "passcode",
    "private_key", "secret", "passphrase", "credential", "_secret"};

char LowerChar(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool StartsWithFold(std::string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (LowerChar(text[pos + i]) != word[i]) return false;
  return true;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Header lines: "Authorization: " or "X-Auth<non-blanks>: " at a line start;
// the rest of the line (a carriage return included) becomes the mask.
std::string MaskHeaders(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    size_t nameEnd = std::string_view::npos;
    if (line.starts_with("Authorization: ")) {
      nameEnd = 13;
    } else if (line.starts_with("X-Auth")) {
      size_t run = 6;
      while (run < line.size() && !IsSpace(line[run])) ++run;
      if (line[run - 1] == ':' && run < line.size() && line[run] == ' ') nameEnd = run - 1;
    }
    if (nameEnd != std::string_view::npos) {
      out.append(line.substr(0, nameEnd));
      out.append(": ");
      out.append(privateDataPlaceholder);
    } else {
      out.append(line);
    }
    if (eol < text.size()) out += '\n';
    pos = eol + 1;
  }
  return out;
}

// name=value pairs of forms and query strings.
std::string MaskPairs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t wordLen = 0;
    for (auto word : kSecretWords) {
      if (StartsWithFold(text, i, word) && i + word.size() < text.size() && text[i + word.size()] == '=') {
        wordLen = word.size();
        break;
      }
    }
    if (wordLen == 0) {
      out += text[i++];
      continue;
    }
    out.append(text.substr(i, wordLen + 1));
    out.append(privateDataPlaceholder);
    size_t end = text.find_first_of(std::string_view("& \t\r\n"), i + wordLen + 1);
    i = end == std::string_view::npos ? text.size() : end;
  }
  return out;
}

// The end of a JSON string that starts after position `open` (the index just
// past the closing quote), or npos when the line ends first.
size_t StringEnd(std::string_view text, size_t open) {
  for (size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    } else if (text[i] == '\n') {
      return std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

bool IsSecretKey(std::string_view key) {
  std::string lower(key);
  for (auto& c : lower) c = LowerChar(c);
  for (auto word : kSecretWords) {
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
      if (lower.find('_', at + word.size()) == std::string::npos) return true;
  }
  return false;
}

// JSON puts any white space, line breaks included, between a key and its
// colon and between the colon and the value.
size_t SkipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && IsSpace(text[i])) ++i;
  return i;
}

// The text of a quoted JSON key as a reader sees it: "private\u005fkey" names
// the same member as "private_key", so it is compared decoded. A key that does
// not read as a JSON string is compared as written.
std::string KeyText(std::string_view quoted) {
  std::string_view inner = quoted.substr(1, quoted.size() - 2);
  if (inner.find('\\') == std::string_view::npos) return std::string(inner);
  try {
    auto key = support::json::Parse(quoted);
    if (key.is_string()) return key.get<std::string>();
  } catch (const support::json::SyntaxError&) {
  }
  return std::string(inner);
}

// JSON members with a credential key and a string value.
std::string MaskJSON(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '"') {
      out += text[i++];
      continue;
    }
    size_t keyEnd = StringEnd(text, i);
    if (keyEnd != std::string_view::npos) {
      size_t colon = SkipBlanks(text, keyEnd);
      if (colon < text.size() && text[colon] == ':' && IsSecretKey(KeyText(text.substr(i, keyEnd - i)))) {
        size_t value = SkipBlanks(text, colon + 1);
        if (value < text.size() && text[value] == '"') {
          // An unterminated value is masked to the end of its line.
          size_t valueEnd = StringEnd(text, value);
          if (valueEnd == std::string_view::npos) valueEnd = std::min(text.find('\n', value), text.size());
          out.append(text.substr(i, keyEnd - i));
          out.append(":\"");
          out.append(privateDataPlaceholder);
          out += '"';
          i = valueEnd;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

}  // namespace

std::string Sanitize(std::string_view text) {
  return MaskJSON(MaskPairs(MaskHeaders(text)));
}

}  // namespace sdk::trace
