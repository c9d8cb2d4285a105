#include "sdk/skyvar/terminal/color.hpp"

#include <fmt/format.h>

#include <atomic>

#include "sdk/skyvar/env.hpp"
#include "sdk/skyvar/terminal/console.hpp"

namespace sdk::terminal {
namespace {

enum ColorState { kUndecided, kOff, kOn };

// Held in an atomic so styling from concurrent tasks reads a whole value;
// only start-up changes it.
std::atomic<int> colorState{kUndecided};

bool ColorOn() {
  int state = colorState.load(std::memory_order_relaxed);
  if (state == kUndecided) {
    InitColorSupport();
    state = colorState.load(std::memory_order_relaxed);
  }
  return state == kOn;
}

std::size_t DigitsAt(std::string_view text, std::size_t at) {
  std::size_t n = 0;
  while (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9') ++n;
  return n;
}

// The length of the colour sequence starting at `at`, or 0 when none does.
std::size_t SequenceAt(std::string_view text, std::size_t at) {
  if (text.compare(at, 2, "\x1b[") != 0) return 0;
  std::size_t i = at + 2;
  std::size_t first = DigitsAt(text, i);
  if (first > 2) return 0;
  i += first;
  if (first > 0 && i < text.size() && text[i] == ';') {
    std::size_t second = DigitsAt(text, i + 1);
    if (second < 1 || second > 2) return 0;
    i += 1 + second;
  }
  if (i < text.size() && (text[i] == 'm' || text[i] == '|' || text[i] == 'K')) return i + 1 - at;
  return 0;
}

// The length of one of the sequences our own styles write ("\x1b[1;36m",
// "\x1b[0m") at `at`, or 0.
std::size_t OwnSequenceAt(std::string_view text, std::size_t at) {
  if (text.compare(at, 4, "\x1b[0m") == 0) return 4;
  if (text.compare(at, 4, "\x1b[1;") == 0 && at + 7 <= text.size() && text[at + 4] >= '3' &&
      text[at + 4] <= '9' && text[at + 5] >= '0' && text[at + 5] <= '9' && text[at + 6] == 'm')
    return 7;
  return 0;
}

// The code point of the bidirectional control whose UTF-8 form starts at
// `at`, or 0. They reorder the text shown after them (after U+202E,
// "gnp.exe" shows as "exe.png"), so they are shown escaped like the other
// controls: U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069.
unsigned BidiControlAt(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  if (at + 2 <= text.size() && byte(0) == 0xD8 && byte(1) == 0x9C) return 0x061C;
  if (at + 3 > text.size() || byte(0) != 0xE2) return 0;
  unsigned code = 0x2000 | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
  if ((byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) return 0;
  bool bidi = code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
              (code >= 0x2066 && code <= 0x2069);
  return bidi ? code : 0;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const bool colors = ColorOn();
  std::string out;
  out.reserve(text.size());
  // Bytes that may need escaping: controls, DEL, and the lead bytes of the C1
  // and the bidirectional controls. The runs between them are copied whole.
  auto plain = [](unsigned char c) { return c >= 0x20 && c != 0x7f && c != 0xC2 && c != 0xD8 && c != 0xE2; };
  for (std::size_t i = 0; i < text.size();) {
    std::size_t run = i;
    while (run < text.size() && plain(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text.substr(i, run - i));
    if (run == text.size()) break;
    i = run;
    auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x1b && colors) {
      if (auto n = OwnSequenceAt(text, i)) {
        out.append(text.substr(i, n));
        i += n;
        continue;
      }
    }
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) {
      switch (c) {
        case '\a':
          out += "\\a";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\v':
          out += "\\v";
          break;
        default:
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
      }
      ++i;
      continue;
    }
    // C1 controls (U+0080 to U+009F) in their UTF-8 form.
    if (c == 0xC2 && i + 1 < text.size()) {
      auto d = static_cast<unsigned char>(text[i + 1]);
      if (d >= 0x80 && d <= 0x9F) {
        out += "\\u00";
        out += kHex[d >> 4];
        out += kHex[d & 0xF];
        i += 2;
        continue;
      }
    }
    if (auto n = BidiControlAt(text, i)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(n >> shift) & 0xF];
      i += n < 0x800 ? 2 : 3;
      continue;
    }
    out += static_cast<char>(c);
    ++i;
  }
  return out;
}

std::string UserAskedForColors;

bool TerminalSupportsColors() {
  static const bool terminal = IsTerminal(StdoutFd);
  return terminal;
}

bool DecideColors(std::string_view env, std::string_view user, bool terminal) {
  bool notDisabled = env != "false" && (user != "false" || env == "true");
  bool enabled = user == "true" || env == "true";
  return notDisabled && (enabled || terminal);
}

bool ColorsEnabled() {
  return DecideColors(skyvar::EnvColor.Get(), UserAskedForColors, TerminalSupportsColors());
}

void InitColorSupport() {
  colorState.store(ColorsEnabled() ? kOn : kOff, std::memory_order_relaxed);
}

std::string ColorizeBold(std::string_view message, Color color) {
  if (!ColorOn()) return std::string(message);
  return fmt::format("\x1b[1;{}m{}\x1b[0m", color, message);
}

std::string Decolorize(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  std::size_t i = 0;
  while (i < message.size()) {
    if (auto n = SequenceAt(message, i)) {
      i += n;
    } else {
      out += message[i++];
    }
  }
  return out;
}

std::string HeaderColor(std::string_view message) {
  return ColorizeBold(message, 39);
}
std::string CommandColor(std::string_view message) {
  return ColorizeBold(message, 33);
}
std::string FailureColor(std::string_view message) {
  return ColorizeBold(message, 31);
}
std::string SuccessColor(std::string_view message) {
  return ColorizeBold(message, 32);
}
std::string EntityNameColor(std::string_view message) {
  return ColorizeBold(message, 36);
}
std::string PromptColor(std::string_view message) {
  return ColorizeBold(message, 36);
}
std::string TableContentHeaderColor(std::string_view message) {
  return ColorizeBold(message, 36);
}
std::string WarningColor(std::string_view message) {
  return ColorizeBold(message, 35);
}

}  // namespace sdk::terminal
