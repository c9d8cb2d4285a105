/*
 * Implements printf-style formatting over FormatArg values. SprintfArgs scans the format, parses
 * the flags, width, precision and verb after each "%", takes the next argument in order and passes
 * it to Convert, which picks a helper by the argument's kind. Every helper builds a body, and Pad
 * applies the width counted in UTF-8 characters rather than bytes. A verb that does not fit, a
 * missing or a surplus argument becomes an inline marker built from TypeName and the argument's %v
 * form, so formatting never throws.
 */
#include "sdk/skyvar/terminal/format.hpp"

#include <fmt/format.h>
#include <utf8proc.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace sdk::terminal {
namespace {

// -1 in width or precision means none was given.
struct Directive {
  bool minus = false;
  bool plus = false;
  bool space = false;
  bool zero = false;
  bool sharp = false;
  int width = -1;
  int precision = -1;
};

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "wö" is 3 bytes and 2
// characters.
std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The first `count` characters of `text`.
std::string_view CharPrefix(std::string_view text, int count) {
  std::size_t i = 0;
  for (int seen = 0; i < text.size(); ++i) {
    // Stops at the lead byte of character count+1, so continuation bytes stay with their
    // character: "wörd" with count 2 breaks at index 3, giving "wö".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return text.substr(0, i);
}

// Pads to the width; zeros go after a sign so "-0042" stays a number.
std::string Pad(std::string body, const Directive& d, bool numeric) {
  if (d.width < 0) return body;
  auto have = CharCount(body);
  auto width = static_cast<std::size_t>(d.width);
  if (have >= width) return body;
  auto fill = width - have;
  if (d.minus) return body + std::string(fill, ' ');
  if (!d.zero) return std::string(fill, ' ') + body;
  // "-" wins over "0". Zeros go after a numeric sign, so "-42" at width 5 gives "-0042"; text gets
  // zeros in front, "ab" at width 4 gives "00ab".
  std::size_t at = numeric && !body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ') ? 1 : 0;
  body.insert(at, std::string(fill, '0'));
  return body;
}

std::string Sign(bool negative, const Directive& d) {
  if (negative) return "-";
  if (d.plus) return "+";
  if (d.space) return " ";
  return "";
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      utf8proc_int32_t cp = 0;
      auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + i),
                                static_cast<utf8proc_ssize_t>(text.size() - i), &cp);
      // utf8proc_iterate returns the bytes of one valid sequence, copied unchanged; an invalid
      // byte is escaped alone and scanning resumes at the next byte.
      if (n > 0) {
        out.append(text.substr(i, static_cast<std::size_t>(n)));
        i += static_cast<std::size_t>(n);
      } else {
        out += fmt::format("\\x{:02x}", c);
        ++i;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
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
      case '\v':
        out += "\\v";
        break;
      default:
        // Remaining control bytes and DEL become \xNN.
        if (c < 0x20 || c == 0x7F)
          out += fmt::format("\\x{:02x}", c);
        else
          out += static_cast<char>(c);
    }
    ++i;
  }
  return out + "\"";
}

std::string Hex(std::string_view bytes, bool upper) {
  std::string out;
  for (unsigned char c : bytes) out += upper ? fmt::format("{:02X}", c) : fmt::format("{:02x}", c);
  return out;
}

// The shortest text that reads back as `a` (finite, not negative), with an
// exponent only when it is below -4 or at least 6: 3.5, 100000, 1e+06, 1e-05.
std::string ShortestFloat(double a, bool single) {
  char buf[64];
  // Scientific to_chars gives the shortest digits that read back exactly, and a float keeps fewer
  // of them than the same value as a double.
  auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(a), std::chars_format::scientific)
                  : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  auto e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  int exp = 0;
  std::string_view expText = s.substr(e + 1);
  // The "+" is stripped because from_chars does not accept a leading plus.
  if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exp);
  if (exp < -4 || exp >= 6) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out.append(".").append(digits, 1);
    return out + fmt::format("e{}{:02d}", exp < 0 ? '-' : '+', std::abs(exp));
  }
  // 0.0005 arrives as 5e-04: exp -4 gives "0." plus three zeros plus "5".
  if (exp < 0) {
    std::string out = "0.";
    out.append(static_cast<std::size_t>(-exp - 1), '0');
    return out + digits;
  }
  auto intDigits = static_cast<std::size_t>(exp) + 1;
  // 100000 has digits "1" and exp 5, so six integer digits are zero-filled; 3.5 has digits "35"
  // and exp 0, giving "3.5".
  if (digits.size() <= intDigits) return digits + std::string(intDigits - digits.size(), '0');
  return digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

std::string Float(double v, bool single, char verb, const Directive& d) {
  // signbit, not v < 0, so -0.0 keeps its "-".
  bool negative = std::signbit(v);
  if (std::isnan(v)) return Pad(d.plus ? "+NaN" : "NaN", d, false);
  if (std::isinf(v)) return Pad(negative ? "-Inf" : "+Inf", d, false);
  double a = std::fabs(v);
  std::string body;
  switch (verb) {
    case 'f':
    case 'F':
      // Only the magnitude is formatted, so Sign adds "-", "+" or " " the same way for every verb.
      body = fmt::format("{:.{}f}", a, d.precision < 0 ? 6 : d.precision);
      break;
    case 'e':
      body = fmt::format("{:.{}e}", a, d.precision < 0 ? 6 : d.precision);
      break;
    default:
      body = d.precision < 0 ? ShortestFloat(a, single) : fmt::format("{:.{}g}", a, d.precision);
  }
  return Pad(Sign(negative, d) + body, d, true);
}

std::string Integer(bool negative, std::uint64_t magnitude, char verb, const Directive& d) {
  std::string digits;
  if (verb == 'x' || verb == 'X')
    digits = (d.sharp ? (verb == 'x' ? "0x" : "0X") : "") +
             (verb == 'x' ? fmt::format("{:x}", magnitude) : fmt::format("{:X}", magnitude));
  else
    digits = std::to_string(magnitude);
  return Pad(Sign(negative, d) + digits, d, true);
}

const char* TypeName(const FormatArg& arg) {
  switch (arg.kind()) {
    case FormatArg::Kind::Text:
      return "string";
    case FormatArg::Kind::Signed:
      return "int";
    case FormatArg::Kind::Unsigned:
      return "uint";
    case FormatArg::Kind::Float:
      return "float64";
    case FormatArg::Kind::Bool:
      return "bool";
  }
  return "";
}

// The conversion of one value; an empty optional when the verb does not fit it.
std::optional<std::string> Convert(const FormatArg& arg, std::string_view verb, const Directive& d) {
  char v = verb.size() == 1 ? verb[0] : '\0';
  switch (arg.kind()) {
    case FormatArg::Kind::Text: {
      std::string_view text = arg.text();
      if (v == 'v' || v == 's')
        return Pad(std::string(d.precision >= 0 ? CharPrefix(text, d.precision) : text), d, false);
      if (v == 'q') return Pad(Quote(text), d, false);
      if (v == 'x' || v == 'X') return Pad(Hex(text, v == 'X'), d, false);
      return std::nullopt;
    }
    case FormatArg::Kind::Signed: {
      if (v != 'v' && v != 'd' && v != 'x' && v != 'X') return std::nullopt;
      auto value = arg.signedValue();
      // Negating in unsigned arithmetic avoids signed overflow: INT64_MIN gives
      // 9223372036854775808.
      auto magnitude = value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
      return Integer(value < 0, magnitude, v == 'v' ? 'd' : v, d);
    }
    case FormatArg::Kind::Unsigned:
      if (v != 'v' && v != 'd' && v != 'x' && v != 'X') return std::nullopt;
      return Integer(false, arg.unsignedValue(), v == 'v' ? 'd' : v, d);
    case FormatArg::Kind::Float:
      if (v != 'v' && v != 'f' && v != 'F' && v != 'e' && v != 'g') return std::nullopt;
      return Float(arg.floatValue(), arg.single(), v, d);
    case FormatArg::Kind::Bool:
      if (v != 'v' && v != 't') return std::nullopt;
      return Pad(arg.boolValue() ? "true" : "false", d, false);
  }
  return std::nullopt;
}

std::string Plain(const FormatArg& arg) {
  // Each of the five kinds accepts "v", so the optional always holds a value here.
  return *Convert(arg, "v", Directive{});
}

}  // namespace

std::string SprintfArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < format.size()) {
    auto percent = format.find('%', i);
    out.append(format.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i));
    if (percent == std::string_view::npos) break;
    i = percent + 1;
    Directive d;
    // Flags may come in any order and repeat.
    for (; i < format.size(); ++i) {
      char c = format[i];
      if (c == '-') {
        d.minus = true;
      } else if (c == '+') {
        d.plus = true;
      } else if (c == ' ') {
        d.space = true;
      } else if (c == '0') {
        d.zero = true;
      } else if (c == '#') {
        d.sharp = true;
      } else {
        break;
      }
    }
    auto number = [&]() {
      int n = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9')
        n = std::min(n * 10 + (format[i++] - '0'), 1 << 20);
      return n;
    };
    // Width must start with 1 to 9, because a leading 0 was already taken as a flag.
    if (i < format.size() && format[i] >= '1' && format[i] <= '9') d.width = number();
    // A "." with no digits gives precision 0.
    if (i < format.size() && format[i] == '.') {
      ++i;
      d.precision = number();
    }
    // A format ending after "%" and any flags, such as "50%", prints "50%!(NOVERB)".
    if (i >= format.size()) {
      out += "%!(NOVERB)";
      break;
    }
    // The verb is one character, which may take several bytes.
    std::size_t verbEnd = i + 1;
    while (verbEnd < format.size() && (static_cast<unsigned char>(format[verbEnd]) & 0xC0) == 0x80) ++verbEnd;
    std::string_view verb = format.substr(i, verbEnd - i);
    i = verbEnd;
    // "%%" consumes no argument, and any flags or width before it are dropped.
    if (verb == "%") {
      out += '%';
      continue;
    }
    // Each surplus conversion prints a marker such as "%!d(MISSING)" and the scan goes on.
    if (next >= args.size()) {
      out += fmt::format("%!{}(MISSING)", verb);
      continue;
    }
    const auto& arg = args[next++];
    // A mismatch such as %d with "abc" prints "%!d(string=abc)" and still uses up the argument.
    if (auto text = Convert(arg, verb, d))
      out += *text;
    else
      out += fmt::format("%!{}({}={})", verb, TypeName(arg), Plain(arg));
  }
  // Leftover arguments are listed together: "%!(EXTRA int=3, string=x)".
  if (next < args.size()) {
    out += "%!(EXTRA ";
    for (std::size_t k = next; k < args.size(); ++k) {
      if (k > next) out += ", ";
      out += fmt::format("{}={}", TypeName(args[k]), Plain(args[k]));
    }
    out += ")";
  }
  return out;
}

}  // namespace sdk::terminal
