#include <array>
#include <bit>
#include <string>
#include <vector>

#include "sdk/skyvar/trace/trace.hpp"
#include "support/ascii.hpp"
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

// JSON can carry JSON in its strings (a service echoes a rejected body in an
// error message), to any depth. Each level escapes the quotes and backslashes
// of the level it holds, so a quote of level d is written after 2^d - 1
// backslashes, and each backslash of that level's own text as 2^d of them. A
// run of r backslashes before a quote therefore reads as r + 1 = 2^d (2b + 1):
// a quote of level d after b backslashes of that level's text.
size_t QuoteLevel(size_t backslashes) {
  return static_cast<size_t>(std::countr_zero(backslashes + 1));
}

// The backslashes that make a quote one of `level`.
size_t Escaping(size_t level) {
  return (size_t{1} << level) - 1;
}

void AppendQuote(std::string& out, size_t level) {
  out.append(Escaping(level), '\\');
  out += '"';
}

// Past the backslashes from `pos` on.
size_t RunEnd(std::string_view text, size_t pos) {
  size_t end = text.find_first_not_of('\\', pos);
  return end == std::string_view::npos ? text.size() : end;
}

// An odd run of backslashes escapes the character after it, so a line feed
// there does not end the line a string lies on.
bool EscapesLineFeed(std::string_view text, size_t runStart, size_t runEnd) {
  return (runEnd - runStart) % 2 == 1 && runEnd < text.size() && text[runEnd] == '\n';
}

// Past the white space that JSON of `level` may hold between its tokens: any
// blanks and line breaks, and inside a string line breaks and tabs written as
// escapes (of this level or of one that holds it).
size_t SkipBlanks(std::string_view text, size_t i, size_t level) {
  while (i < text.size()) {
    if (IsSpace(text[i])) {
      ++i;
      continue;
    }
    if (level == 0 || text[i] != '\\') break;
    size_t run = RunEnd(text, i);
    if (run == text.size() || std::string_view("nrtf").find(text[run]) == std::string_view::npos) break;
    if (!std::has_single_bit(run - i) || run - i > (size_t{1} << (level - 1))) break;
    i = run + 1;
  }
  return i;
}

// The end of a string of `level` whose text starts at `from`: past its closing
// quote. Quotes of higher levels are part of its text. One of a lower level
// closes the string that holds this one, which ends this one too, before that
// quote's own escaping; so does the end of the line or of the text.
size_t StringEnd(std::string_view text, size_t from, size_t level) {
  for (size_t i = from;;) {
    i = text.find_first_of("\\\"\n", i);
    if (i == std::string_view::npos) return text.size();
    if (text[i] == '\n') return i;
    size_t quote = RunEnd(text, i);
    if (quote < text.size() && text[quote] == '"') {
      size_t quoteLevel = QuoteLevel(quote - i);
      if (quoteLevel == level) return quote + 1;
      if (quoteLevel < level) return quote - Escaping(quoteLevel);
      ++quote;
    } else if (EscapesLineFeed(text, i, quote)) {
      ++quote;
    }
    i = quote;
  }
}

bool IsSecretKey(std::string_view key) {
  std::string lower = support::Lower(key);
  // A word counts when no underscore follows it; its last occurrence decides.
  size_t underscore = lower.rfind('_');
  for (auto word : kSecretWords) {
    size_t at = lower.rfind(word);
    if (at != std::string::npos && (underscore == std::string::npos || underscore < at + word.size()))
      return true;
  }
  return false;
}

// The text of a quoted JSON key of `level` as a reader sees it: "private\u005fkey"
// names the same member as "private_key", so it is compared decoded, one level
// at a time. A key that does not read as a JSON string is compared as written.
std::string KeyText(std::string_view quoted, size_t level) {
  size_t escaping = Escaping(level);
  std::string_view inner = quoted.substr(escaping + 1, quoted.size() - 2 * (escaping + 1));
  if (inner.find('\\') == std::string_view::npos) return std::string(inner);
  try {
    std::string key(quoted);
    for (size_t i = 0; i < level; ++i) {
      auto unescaped = support::json::Parse("\"" + key + "\"");
      if (!unescaped.is_string()) return std::string(inner);
      key = unescaped.get<std::string>();
    }
    auto decoded = support::json::Parse(key);
    if (decoded.is_string()) return decoded.get<std::string>();
  } catch (const support::json::SyntaxError&) {
  }
  return std::string(inner);
}

// A quote: its level, and where it starts (its own escaping included) and ends.
struct Quote {
  size_t level;
  size_t start;
  size_t end;
};

// Past the string value of the member whose key is quoted from `key` to
// `close`, when that key names a credential; npos otherwise.
size_t SecretValueEnd(std::string_view text, const Quote& key, const Quote& close) {
  size_t level = close.level;
  size_t colon = SkipBlanks(text, close.end, level);
  if (colon == text.size() || text[colon] != ':') return std::string_view::npos;
  size_t value = SkipBlanks(text, colon + 1, level);
  size_t quote = RunEnd(text, value);
  if (quote == text.size() || text[quote] != '"' || quote - value != Escaping(level))
    return std::string_view::npos;
  if (!IsSecretKey(KeyText(text.substr(key.start, close.end - key.start), level)))
    return std::string_view::npos;
  return StringEnd(text, quote + 1, level);
}

// JSON members with a credential key and a string value, at every level of
// JSON held in strings. Any quote may open a key, so each quote closes the
// string opened by the last quote of its level, and ends those of the levels
// above it: one pass, whatever the nesting.
std::string MaskJSON(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The quotes that may open a key, by rising level.
  std::vector<Quote> open;
  size_t i = 0;
  while (i < text.size()) {
    size_t next = text.find_first_of("\\\"\n", i);
    if (next == std::string_view::npos) next = text.size();
    out.append(text.substr(i, next - i));
    i = next;
    if (i == text.size()) break;
    if (text[i] == '\n') {
      open.clear();
      out += text[i++];
      continue;
    }
    size_t quote = RunEnd(text, i);
    if (quote == text.size() || text[quote] != '"') {
      if (EscapesLineFeed(text, i, quote)) ++quote;
      out.append(text.substr(i, quote - i));
      i = quote;
      continue;
    }
    size_t level = QuoteLevel(quote - i);
    Quote here{level, quote - Escaping(level), quote + 1};
    out.append(text.substr(i, here.end - i));
    i = here.end;
    while (!open.empty() && open.back().level > level) open.pop_back();
    if (!open.empty() && open.back().level == level) {
      Quote key = open.back();
      open.pop_back();
      size_t valueEnd = SecretValueEnd(text, key, here);
      if (valueEnd != std::string_view::npos) {
        out += ':';
        AppendQuote(out, level);
        out.append(privateDataPlaceholder);
        AppendQuote(out, level);
        i = valueEnd;
        continue;
      }
    }
    open.push_back(here);
  }
  return out;
}

}  // namespace

std::string Sanitize(std::string_view text) {
  return MaskJSON(MaskPairs(MaskHeaders(text)));
}

}  // namespace sdk::trace
