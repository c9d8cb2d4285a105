#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Colour on a console that shows colour through text attributes instead of
// escape sequences (Windows consoles without virtual-terminal processing):
// the output is split into plain text and the select-graphic-rendition
// sequences the program writes, and each sequence becomes the console's
// text attributes.
namespace sdk::terminal {

/// Splits a byte stream into text and escape sequences. A sequence cut off at
/// the end of one Write is completed by the next.
class AnsiSplitter {
 public:
  /// `text` receives plain text; `graphics` the numbers of each ESC [ ... m
  /// sequence (empty for ESC [ m). Other ESC [ sequences (ESC [ K) are dropped.
  AnsiSplitter(std::function<void(std::string_view)> text,
               std::function<void(const std::vector<int>&)> graphics)
      : text_(std::move(text)), graphics_(std::move(graphics)) {}

  void Write(std::string_view bytes);
  /// Hands on an unfinished sequence as text (at the end of the output).
  void Flush();

 private:
  std::function<void(std::string_view)> text_;
  std::function<void(const std::vector<int>&)> graphics_;
  std::string pending_;  // an escape sequence not yet complete
};

/// The console text attributes (the Windows character attribute bits: blue 1,
/// green 2, red 4, intensity 8 for the foreground) after the graphics numbers
/// `sgr`: 0 (or none) goes back to `original`, 1 sets intensity, 22 clears it,
/// 30-37 choose a foreground colour, 39 the original foreground; others are
/// ignored.
std::uint16_t ConsoleAttributes(std::uint16_t current, std::uint16_t original, const std::vector<int>& sgr);

}  // namespace sdk::terminal
