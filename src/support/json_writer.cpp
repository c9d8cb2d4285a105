#include "support/json_writer.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace support::json {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendEscape(std::string& out, unsigned code) {
  out += "\\u";
  out += kHex[(code >> 12) & 0xF];
  out += kHex[(code >> 8) & 0xF];
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the byte
// does not start one (overlong forms, surrogates and values past U+10FFFF
// are invalid).
std::size_t ValidSequence(std::string_view s, std::size_t i, unsigned& code) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  unsigned char c = b(0);
  std::size_t len;
  unsigned min;
  // Lead bytes C0, C1 and F5 upward are refused outright, as are ASCII and lone continuation
  // bytes. AppendQuoted calls this only for bytes from 0x80 up.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, code = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, code = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, code = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of s is invalid. Only its lead byte is dropped here; each
  // following continuation byte is then judged, and refused, on its own.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b(k) & 0x3F);
  }
  // E.g. E0 80 80 decodes to 0, below the three-byte minimum of 0x800, so it is overlong. ED A0 80
  // decodes to 0xD800, a surrogate.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

// The printable ASCII characters that need no escape, by byte.
static constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  // Bytes below 0x20 and from 0x80 up stay false, as do the quote, backslash, <, > and &, so each
  // of them leaves the fast path in AppendQuoted.
  for (unsigned c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
  return plain;
}();
static bool IsPlain(unsigned char c) {
  return kPlain[c];
}

void AppendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    // Runs of characters that stay as they are go in at once.
    std::size_t plain = i;
    while (plain < s.size() && IsPlain(static_cast<unsigned char>(s[plain]))) ++plain;
    if (plain > i) {
      out.append(s.data() + i, plain - i);
      i = plain;
      // Breaking here keeps s[i] from being read past the end after a run that reaches it.
      if (i == s.size()) break;
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '<':
        case '>':
        case '&':
          AppendEscape(out, c);
          break;
        default:
          if (c < 0x20)
            AppendEscape(out, c);
          else
            out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    unsigned code = 0;
    std::size_t len = ValidSequence(s, i, code);
    if (len == 0) {
      out += "\\ufffd";
      ++i;
    } else if (code == 0x2028 || code == 0x2029) {
      AppendEscape(out, code);
      i += len;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  out += '"';
}

namespace {

template <typename J>
void Write(std::string& out, const J& v, int width, int depth) {
  // depth is 0 at the root and grows by one per enclosing container. A scalar inside kMaxDepth
  // arrays is still written; one more level throws.
  if (depth > kMaxDepth)
    throw UnsupportedValueError(fmt::format("json: nesting deeper than {} levels", kMaxDepth));
  // Each level indents by width spaces. Width 0 still breaks lines but adds no indent; a negative
  // width is compact and never calls this.
  auto newline = [&](int level) {
    out += '\n';
    out.append(static_cast<std::size_t>(width * level), ' ');
  };
  switch (v.type()) {
    case nlohmann::json::value_t::null:
    // A discarded value is written as null.
    case nlohmann::json::value_t::discarded:
      out += "null";
      break;
    case nlohmann::json::value_t::boolean:
      out += v.template get<bool>() ? "true" : "false";
      break;
    case nlohmann::json::value_t::number_integer:
      out += std::to_string(v.template get<std::int64_t>());
      break;
    case nlohmann::json::value_t::number_unsigned:
      out += std::to_string(v.template get<std::uint64_t>());
      break;
    case nlohmann::json::value_t::number_float: {
      double number = v.template get<double>();
      // NaN and infinities have no JSON form. FormatNumber still spells them "NaN", "+Inf" or
      // "-Inf", so the message shows which one was met.
      if (!std::isfinite(number))
        throw UnsupportedValueError("json: unsupported value: " + FormatNumber(number));
      out += FormatNumber(number);
      break;
    }
    case nlohmann::json::value_t::string:
      AppendQuoted(out, v.template get_ref<const std::string&>());
      break;
    // Binary values have no JSON form either and are written as null.
    case nlohmann::json::value_t::binary:
      out += "null";
      break;
    case nlohmann::json::value_t::array: {
      // Empty containers stay as "[]" or "{}" even when indented.
      if (v.empty()) {
        out += "[]";
        break;
      }
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        if (width >= 0) newline(depth + 1);
        Write(out, e, width, depth + 1);
      }
      if (width >= 0) newline(depth);
      out += ']';
      break;
    }
    case nlohmann::json::value_t::object: {
      if (v.empty()) {
        out += "{}";
        break;
      }
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        if (width >= 0) newline(depth + 1);
        AppendQuoted(out, it.key());
        // Indented output puts a space after the colon; compact output does not.
        out += width >= 0 ? ": " : ":";
        Write(out, it.value(), width, depth + 1);
      }
      if (width >= 0) newline(depth);
      out += '}';
      break;
    }
  }
}

}  // namespace

// Starts from the shortest scientific form that to_chars produces. It keeps exponent notation for
// nonzero magnitudes below 1e-6 or from 1e21 up, and spells the digits out otherwise.
std::string FormatNumber(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "+Inf" : "-Inf";
  char buf[64];
  double magnitude = std::fabs(number);
  // E.g. 1e-7 and 1e21 keep exponents, while 1e-6 and 1e20 are written in full. Zero never takes
  // the exponent form.
  bool exponent = magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21);
  auto res = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::scientific);
  std::string text(buf, res.ptr);
  if (exponent) {
    // Two-digit negative exponents lose their leading zero: 1e-07 -> 1e-7.
    auto n = text.size();
    // "1e-07" has 'e', '-', '0' at positions n-4, n-3 and n-2, so the 0 is erased. Positive
    // exponents keep their sign, as in "1e+21", and three-digit exponents are left alone.
    if (n >= 4 && text[n - 4] == 'e' && text[n - 3] == '-' && text[n - 2] == '0') text.erase(n - 2, 1);
    return text;
  }
  // The fixed form is built from the shortest digits that read back the same
  // number, so 2^60 is 1152921504606847000 and not its exact 1152921504606846976.
  std::string sign = text.front() == '-' ? "-" : "";
  std::string_view sci(text);
  sci.remove_prefix(sign.size());
  auto e = sci.find('e');
  int exp10 = std::atoi(std::string(sci.substr(e + 1)).c_str());
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  // Negative zero arrives as sign "-" and digits "0", and is written as plain "0".
  if (digits == "0") return "0";
  // digits is d1 d2 ... dn with the decimal point after d1, shifted by exp10.
  int point = exp10 + 1;
  std::string out;
  if (point <= 0) {
    out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<std::size_t>(point)) + "." +
          digits.substr(static_cast<std::size_t>(point));
  }
  return sign + out;
}

std::string Quote(std::string_view text) {
  std::string out;
  AppendQuoted(out, text);
  return out;
}

std::string Compact(const Value& value) {
  std::string out;
  // A width of -1 writes no blanks and no line breaks.
  Write(out, value, -1, 0);
  return out;
}

std::string Indent(const Value& value, int width) {
  std::string out;
  // Any negative width gives the same output as Compact.
  Write(out, value, width, 0);
  return out;
}

std::string Compact(const nlohmann::json& value) {
  std::string out;
  // Works like the Value overload, with keys in the order this type iterates them.
  Write(out, value, -1, 0);
  return out;
}

std::string Indent(const nlohmann::json& value, int width) {
  std::string out;
  // Works like the Value overload, with keys in the order this type iterates them.
  Write(out, value, width, 0);
  return out;
}

}  // namespace support::json
