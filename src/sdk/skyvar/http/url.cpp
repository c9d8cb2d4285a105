/*
 * Splits URL text into parts, checks it, and handles form-style query text. SplitURL removes parts
 * from the end of the text inward: first the fragment, then the query, then any scheme and
 * authority, and what is left is the path. ParseURL runs SplitURL after rejecting control bytes,
 * then checks escapes in the authority, path and fragment, but not the query. QueryEscape and
 * EncodeValues write form encoding, and ParseQuery reverses it through QueryUnescape and
 * PercentUnescape.
 */
#include "sdk/skyvar/http/url.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace sdk::http {
namespace {

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Callers check IsHex first, so any byte that is not a digit or a lower-case letter is taken as
// upper-case.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

[[noreturn]] void Fail(std::string_view raw, std::string_view reason) {
  throw URLError(fmt::format("parse \"{}\": {}", raw, reason));
}

void CheckEscapes(std::string_view raw, std::string_view part) {
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] != '%') continue;
    // A "%" that has fewer than two bytes after it also fails, and substr stops at the end of the
    // text: in "a%4" the error names "%4".
    if (i + 2 >= part.size() || !IsHex(part[i + 1]) || !IsHex(part[i + 2])) {
      Fail(raw, fmt::format("invalid URL escape \"{}\"", part.substr(i, 3)));
    }
    i += 2;
  }
}

bool IsSchemeStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSchemeChar(char c) {
  return IsSchemeStart(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string URL::Host() const {
  // The last "@" marks where the user-info ends, so "u@x@h:80" gives "h:80".
  auto at = Authority.rfind('@');
  return at == std::string::npos ? Authority : Authority.substr(at + 1);
}

std::string URL::RequestURI() const {
  std::string uri = Path.empty() ? "/" : Path;
  if (RawQuery) uri += "?" + *RawQuery;
  return uri;
}

std::string URL::String() const {
  std::string out;
  if (!Scheme.empty()) out += Scheme + ":";
  if (!Scheme.empty() || !Authority.empty()) out += "//" + Authority;
  out += Path;
  if (RawQuery) out += "?" + *RawQuery;
  if (Fragment) out += "#" + *Fragment;
  return out;
}

URL SplitURL(std::string_view raw) {
  URL url;
  std::string_view rest = raw;
  // The fragment is cut off first, so in "a#b?c" the "?" belongs to the fragment "b?c" and there
  // is no query.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    url.Fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (auto q = rest.find('?'); q != std::string_view::npos) {
    url.RawQuery = std::string(rest.substr(q + 1));
    rest = rest.substr(0, q);
  }
  if (!rest.empty() && IsSchemeStart(rest[0])) {
    size_t i = 1;
    while (i < rest.size() && IsSchemeChar(rest[i])) ++i;
    // A scheme counts only when ':' ends a run of scheme characters; in "a/b:c" the '/' ends the
    // run, so the whole text stays path.
    if (i < rest.size() && rest[i] == ':') {
      url.Scheme = std::string(rest.substr(0, i));
      rest = rest.substr(i + 1);
    }
  }
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    auto slash = rest.find('/');
    url.Authority = std::string(rest.substr(0, slash));
    // The authority runs up to the first '/', which stays as the start of the path; "//h" leaves
    // the path empty.
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  url.Path = std::string(rest);
  return url;
}

URL ParseURL(std::string_view raw) {
  for (char c : raw)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) Fail(raw, "invalid control character in URL");
  URL url = SplitURL(raw);
  CheckEscapes(raw, url.Authority);
  CheckEscapes(raw, url.Path);
  if (url.Fragment) CheckEscapes(raw, *url.Fragment);
  return url;
}

std::string QueryEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high nibble comes first: '/' (0x2F) becomes "%2F".
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

std::optional<std::string> PercentUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return std::nullopt;
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<std::string> QueryUnescape(std::string_view text) {
  // A "+" written as %2B stays a "+": blanks first, escapes after.
  std::string blanks(text);
  std::replace(blanks.begin(), blanks.end(), '+', ' ');
  return PercentUnescape(blanks);
}

std::string EncodeValues(const Values& values) {
  std::string out;
  // The map gives names in ascending order, and a name with an empty list writes nothing.
  for (const auto& [name, list] : values) {
    auto key = QueryEscape(name);
    for (const auto& value : list) {
      if (!out.empty()) out += '&';
      out += key + "=" + QueryEscape(value);
    }
  }
  return out;
}

Values ParseQuery(std::string_view query) {
  Values values;
  while (!query.empty()) {
    auto amp = query.find('&');
    auto pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // A pair holding ';' is dropped whole, so "a=1;b=2" yields no values at all.
    if (pair.empty() || pair.find(';') != std::string_view::npos) continue;
    auto eq = pair.find('=');
    auto name = QueryUnescape(pair.substr(0, eq));
    // A pair with no '=' gets an empty value: "flag" gives flag: [""].
    auto value = QueryUnescape(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!name || !value) continue;
    values[*name].push_back(*value);
  }
  return values;
}

}  // namespace sdk::http
