#include "support/tabwriter.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace support::tabwriter {
namespace {

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  std::size_t pos = 0;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  while (pos < text.size()) {
    utf8proc_int32_t cp = -1;
    auto n = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
    pos += n > 0 ? static_cast<std::size_t>(n) : 1;
    ++count;
  }
  return count;
}

struct Cell {
  std::string_view text;
  std::size_t width;
};

// A line's cells; the last one is the text after the last tab.
using Line = std::vector<Cell>;

class Formatter {
 public:
  Formatter(const std::vector<Line>& lines, const Options& options) : lines_(lines), options_(options) {}

  std::string Run() {
    Format(0, lines_.size());
    return std::move(out_);
  }

 private:
  // Lays out lines [line0, line1), whose columns left of widths_.size() are sized already.
  void Format(std::size_t line0, std::size_t line1) {
    const std::size_t column = widths_.size();
    for (std::size_t line = line0; line < line1; ++line) {
      if (column + 1 >= lines_[line].size()) continue;
      // This line starts a block of `column`: print the lines before it, size the block, recurse into it.
      Write(line0, line);
      line0 = line;
      std::size_t width = static_cast<std::size_t>(std::max(options_.min_width, 0));
      for (; line < line1 && column + 1 < lines_[line].size(); ++line)
        width = std::max(
            width, lines_[line][column].width + static_cast<std::size_t>(std::max(options_.padding, 0)));
      widths_.push_back(width);
      Format(line0, line);
      widths_.pop_back();
      line0 = line;
      --line;  // the loop's increment must not skip the line that ended the block
    }
    Write(line0, line1);
  }

  void Write(std::size_t line0, std::size_t line1) {
    for (std::size_t i = line0; i < line1; ++i) {
      const auto& line = lines_[i];
      for (std::size_t j = 0; j < line.size(); ++j) {
        out_ += line[j].text;
        if (j + 1 < line.size()) Pad(line[j].width, widths_[j]);
      }
      if (i + 1 < lines_.size()) out_ += '\n';
    }
  }

  void Pad(std::size_t text_width, std::size_t cell_width) {
    if (options_.pad_char != '\t') {
      out_.append(cell_width - text_width, options_.pad_char);
      return;
    }
    if (options_.tab_width <= 0) return;  // tabs without a width cannot pad
    const auto tab = static_cast<std::size_t>(options_.tab_width);
    cell_width = (cell_width + tab - 1) / tab * tab;
    out_.append((cell_width - text_width + tab - 1) / tab, '\t');
  }

  const std::vector<Line>& lines_;
  const Options& options_;
  std::vector<std::size_t> widths_;
  std::string out_;
};

}  // namespace

std::string Align(std::string_view text, const Options& options) {
  std::vector<Line> lines(1);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\t' && text[i] != '\n') continue;
    auto cell = text.substr(start, i - start);
    lines.back().push_back({cell, Utf8Length(cell)});
    if (i < text.size() && text[i] == '\n') lines.emplace_back();
    start = i + 1;
  }
  // Text after the last tab of an unfinished last line is no cell, so an
  // empty one there must not make the cell before it part of a column.
  if (lines.back().size() > 1 && lines.back().back().text.empty()) lines.back().pop_back();
  return Formatter(lines, options).Run();
}

}  // namespace support::tabwriter
