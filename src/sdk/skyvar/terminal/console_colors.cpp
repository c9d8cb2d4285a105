/*
 * Turns a byte stream holding ANSI colour sequences into console calls. AnsiSplitter::Write passes
 * plain text to text_ and the numbers of each ESC [ ... m sequence to graphics_. An escape cut off
 * at the end of one Write is kept in pending_ and finished by the next Write. Flush emits any such
 * leftover as text. ConsoleAttributes then folds those numbers into a console attribute word,
 * changing only the foreground bits and keeping the rest.
 */
#include "sdk/skyvar/terminal/console_colors.hpp"

namespace sdk::terminal {
namespace {

constexpr char kEsc = '\x1b';
// The low four bits are the foreground: three colour bits plus intensity.
constexpr std::uint16_t kForeground = 0x0f;
constexpr std::uint16_t kIntensity = 0x08;

// ANSI orders the colours red 1, green 2, blue 4; the console blue 1, green 2, red 4.
std::uint16_t ConsoleColor(int ansi) {
  // For example, ANSI 1 (red) becomes 4, ANSI 3 (yellow) becomes 6, and ANSI 4 (blue) becomes 1.
  return static_cast<std::uint16_t>(((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2));
}

}  // namespace

void AnsiSplitter::Write(std::string_view bytes) {
  std::size_t start = 0;
  auto flushText = [&](std::size_t end) {
    if (end > start) text_(bytes.substr(start, end - start));
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (pending_.empty()) {
      if (c != kEsc) continue;
      flushText(i);
      pending_ = c;
      start = i + 1;
      continue;
    }
    pending_ += c;
    // Moving start past each consumed byte keeps the final flush from printing sequence bytes as
    // text.
    start = i + 1;
    if (pending_.size() == 2) {
      if (c == '[') continue;
      // An escape that starts no sequence the program writes: plain text.
      text_(pending_);
      pending_.clear();
      continue;
    }
    if ((c >= '0' && c <= '9') || c == ';') continue;
    // Any other final byte ends the sequence, and it is dropped without output.
    if (c == 'm') {
      std::vector<int> numbers;
      // This is the text between "ESC[" and "m": "\x1b[1;36m" yields {1, 36}, and "\x1b[m" yields
      // none.
      std::string_view params(pending_.data() + 2, pending_.size() - 3);
      while (!params.empty()) {
        auto semi = params.find(';');
        auto number = params.substr(0, semi);
        int value = 0;
        for (char d : number) value = value * 10 + (d - '0');
        numbers.push_back(value);
        params = semi == std::string_view::npos ? std::string_view() : params.substr(semi + 1);
      }
      graphics_(numbers);
    }
    pending_.clear();
  }
  // A sequence still open stays in pending_ for the next Write.
  if (pending_.empty()) flushText(bytes.size());
}

void AnsiSplitter::Flush() {
  if (!pending_.empty()) text_(pending_);
  pending_.clear();
}

std::uint16_t ConsoleAttributes(std::uint16_t current, std::uint16_t original, const std::vector<int>& sgr) {
  // An empty list, as from ESC[m, acts as a reset.
  if (sgr.empty()) return original;
  for (int n : sgr) {
    if (n == 0) {
      current = original;
    } else if (n == 1) {
      current |= kIntensity;
    } else if (n == 22) {
      current = static_cast<std::uint16_t>((current & ~kIntensity) | (original & kIntensity));
    } else if (n >= 30 && n <= 37) {
      // Only the three colour bits change, so intensity set by 1 survives a colour change.
      current = static_cast<std::uint16_t>((current & ~(kForeground & ~kIntensity)) | ConsoleColor(n - 30));
    } else if (n == 39) {
      current = static_cast<std::uint16_t>((current & ~(kForeground & ~kIntensity)) |
                                           (original & kForeground & ~kIntensity));
    }
  }
  return current;
}

}  // namespace sdk::terminal
