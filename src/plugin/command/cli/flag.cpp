/*
 * Formats options for the help and reads their names. Each accessor visits the Flag variant for a
 * field every alternative shares, and FlagNames splits the comma-separated Name into trimmed
 * names. FlagString builds one help line from the dashed names, a "value" placeholder for options
 * that take one, a tab, and the usage text with a note of the default. The note writes defaults
 * through FormatFloat and QuoteText, so numbers and texts always show in one form.
 */
#include "plugin/command/cli/flag.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace quarn::cli {
namespace {

// Blanks are stripped from both ends. An empty or all-blank view gives an empty view, because
// find_first_not_of then returns npos.
std::string_view TrimSpace(std::string_view s) {
  constexpr std::string_view kSpace = " \t\n\r\v\f";
  auto b = s.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kSpace) - b + 1);
}

// "-i value, --instance value": each name with its dashes and the placeholder.
std::string PrefixedNames(const Flag& flag, std::string_view placeholder) {
  std::string out;
  for (const auto& name : FlagNames(flag)) {
    if (!out.empty()) out += ", ";
    out += name.size() == 1 ? "-" : "--";
    out += name;
    // Booleans pass an empty placeholder, so their names carry no trailing space.
    if (!placeholder.empty()) fmt::format_to(std::back_inserter(out), " {}", placeholder);
  }
  return out;
}

std::string DefaultNote(const Flag& flag) {
  return std::visit(
      [](const auto& f) -> std::string {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, StringFlag>) {
          // An empty text default gets no note at all. A default of a"b shows as (default:
          // "a\"b").
          return f.Value.empty() ? "" : " (default: " + QuoteText(f.Value) + ")";
        } else if constexpr (std::is_same_v<F, IntFlag>) {
          // Whole numbers always get a note, even the default 0.
          return fmt::format(" (default: {})", f.Value);
        } else if constexpr (std::is_same_v<F, Float64Flag>) {
          return " (default: " + FormatFloat(f.Value) + ")";
        } else if constexpr (std::is_same_v<F, StringSliceFlag>) {
          std::string quoted;
          for (const auto& v : f.Value) {
            // Empty items are skipped, so a list holding only empty texts shows no note.
            if (v.empty()) continue;
            if (!quoted.empty()) quoted += ", ";
            quoted += QuoteText(v);
          }
          return quoted.empty() ? "" : " (default: " + quoted + ")";
        } else {
          return "";
        }
      },
      flag);
}

std::string ToChars(double value, std::chars_format format) {
  // Fixed form is asked for only when the exponent is from -4 to 5, so neither form comes near 64
  // characters.
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value, format);
  return std::string(buf, result.ptr);
}

}  // namespace

const std::string& FlagName(const Flag& flag) {
  return std::visit([](const auto& f) -> const std::string& { return f.Name; }, flag);
}

const std::string& FlagUsage(const Flag& flag) {
  return std::visit([](const auto& f) -> const std::string& { return f.Usage; }, flag);
}

bool FlagHidden(const Flag& flag) {
  return std::visit([](const auto& f) { return f.Hidden; }, flag);
}

bool IsBoolFlag(const Flag& flag) {
  return std::holds_alternative<BoolFlag>(flag);
}

std::vector<std::string> FlagNames(const Flag& flag) {
  std::vector<std::string> names;
  // For "i, instance" the result is "i" and "instance". Empty pieces, as in "a,,b", are dropped.
  std::string_view rest = FlagName(flag);
  while (true) {
    auto comma = rest.find(',');
    auto name = TrimSpace(rest.substr(0, comma));
    if (!name.empty()) names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return names;
}

std::string FlagString(const Flag& flag) {
  // Trimming the joined text drops the note's leading space when the usage text is empty.
  std::string usage(TrimSpace(FlagUsage(flag) + DefaultNote(flag)));
  return PrefixedNames(flag, IsBoolFlag(flag) ? "" : "value") + "\t" + usage;
}

std::string FormatFloat(double value) {
  if (std::isnan(value)) return "NaN";
  // NaN and infinity are handled first because to_chars writes them without an 'e', and the
  // exponent parse below would then fail.
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  std::string scientific = ToChars(value, std::chars_format::scientific);
  // For 1234567 the scientific form is "1.234567e+06", exponent 6, so that form is kept. For 0.5
  // it is "5e-01", exponent -1, so fixed "0.5" is returned.
  int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
  if (exponent < -4 || exponent >= 6) return scientific;
  return ToChars(value, std::chars_format::fixed);
}

std::string QuoteText(std::string_view text) {
  std::string out = "\"";
  // Reading bytes as unsigned char keeps bytes from 0x80 up above the control range, so multibyte
  // UTF-8 passes through unchanged.
  for (unsigned char c : text) {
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
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          // Other control bytes show as two hex digits, so byte 1 becomes \x01.
          out += fmt::format("\\x{:02x}", c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace quarn::cli
