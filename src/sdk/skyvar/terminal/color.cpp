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

}  // namespace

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
