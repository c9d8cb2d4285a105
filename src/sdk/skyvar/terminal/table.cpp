/*
 * Lays out rows of text in aligned columns. Add escapes each cell and turns a row holding line
 * feeds into several one-line rows, all queued in rows_. Print measures every queued cell, widens
 * maxSizes_ (kept across calls, so columns only grow), writes the header once and pads every
 * column but the last. It then hands all the text to the SharedWriter in a single Write. Cell and
 * Line format the header row.
 */
#include "sdk/skyvar/terminal/table.hpp"

#include <utf8proc.h>

#include <algorithm>

#include "sdk/skyvar/terminal/color.hpp"

namespace sdk::terminal {
namespace {

// Always returns at least one piece: "" gives {""}, "a\n" gives {"a", ""}, and "one\ntwo" gives
// {"one", "two"}.
std::vector<std::string> SplitLines(const std::string& cell) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    auto end = cell.find('\n', start);
    lines.push_back(cell.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
  // Printable ASCII is one column a byte: most cells are, and need neither
  // the colour codes removed nor a look-up per character.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) return text.size();
  std::string plain = Decolorize(text);
  std::size_t width = 0;
  std::size_t i = 0;
  while (i < plain.size()) {
    utf8proc_int32_t cp = 0;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(plain.data() + i),
                              static_cast<utf8proc_ssize_t>(plain.size() - i), &cp);
    // A byte that does not start valid UTF-8 counts one column, and the walk resumes at the next
    // byte.
    if (n <= 0) {
      width += 1;
      i += 1;
      continue;
    }
    // Negative widths are clamped to zero. For "e" followed by a combining accent, that is 1 + 0 =
    // 1.
    width += static_cast<std::size_t>(std::max(utf8proc_charwidth(cp), 0));
    i += static_cast<std::size_t>(n);
  }
  return width;
}

PrintableTable::PrintableTable(std::shared_ptr<detail::SharedWriter> writer, std::vector<std::string> headers)
    : writer_(std::move(writer)), headers_(std::move(headers)), maxSizes_(headers_.size(), 0) {
  // Headers are escaped like cells, so their measured width is the width of the escaped text.
  for (auto& header : headers_) header = EscapeControls(header);
}

void PrintableTable::Add(const std::vector<std::string>& cells) {
  std::vector<std::string> escaped;
  escaped.reserve(cells.size());
  bool multiline = false;
  for (const auto& cell : cells) {
    escaped.push_back(EscapeControls(cell));
    multiline = multiline || escaped.back().find('\n') != std::string::npos;
  }
  // Most rows are one line: queued as they are, without splitting each cell.
  if (!multiline) {
    rows_.push_back(std::move(escaped));
    return;
  }
  // For {"Key", "one\ntwo"}, height is 2. The queued rows are {"Key", "one"} and {"", "two"}, and
  // each line keeps the row's cell count.
  std::vector<std::vector<std::string>> pieces;
  std::size_t height = 0;
  for (const auto& cell : escaped) {
    pieces.push_back(SplitLines(cell));
    height = std::max(height, pieces.back().size());
  }
  for (std::size_t line = 0; line < height; ++line) {
    std::vector<std::string> row;
    for (const auto& cellLines : pieces) row.push_back(line < cellLines.size() ? cellLines[line] : "");
    rows_.push_back(std::move(row));
  }
}

void PrintableTable::Print() {
  // Each cell is measured once: its width sizes its column and then pads it.
  // The first cell's colour adds no width.
  std::vector<std::size_t> widths;
  // Widths are stored flat, in row-then-column order. The printing loop below walks them with
  // `measured` in the same order.
  for (const auto& row : rows_)
    for (std::size_t col = 0; col < row.size(); ++col) {
      widths.push_back(DisplayWidth(row[col]));
      if (col < maxSizes_.size()) maxSizes_[col] = std::max(maxSizes_[col], widths.back());
    }
  for (std::size_t col = 0; col < headers_.size(); ++col)
    maxSizes_[col] = std::max(maxSizes_[col], DisplayWidth(headers_[col]));

  std::string out;
  if (!headerPrinted_) {
    std::vector<std::string> styled;
    for (const auto& header : headers_) styled.push_back(HeaderColor(header));
    out += Line(styled);
    headerPrinted_ = true;
  }
  std::size_t measured = 0;
  for (const auto& row : rows_) {
    for (std::size_t col = 0; col < row.size(); ++col) {
      // The first cell is styled even when it is empty, as on a continuation line.
      out += col == 0 ? TableContentHeaderColor(row[col]) : row[col];
      // maxSizes_ already covers this cell's width, so the subtraction cannot underflow. The last
      // column and any surplus cells get no padding.
      if (col + 1 < headers_.size()) out.append(maxSizes_[col] - widths[measured], ' ');
      ++measured;
      out += "   ";
    }
    out += '\n';
  }
  rows_.clear();
  // On a later Print with nothing queued, out is empty and nothing is written. With no headers,
  // the first Print writes a lone line feed.
  if (!out.empty()) writer_->Write(out);
}

// Every column but the last is padded to its width; three blanks follow
// every cell.
std::string PrintableTable::Cell(const std::string& cell, std::size_t col) const {
  std::string text = cell;
  // The header passed in is already styled. DisplayWidth removes the colour, so the padding
  // matches that of the plain text.
  if (col + 1 < headers_.size()) text.append(maxSizes_[col] - DisplayWidth(cell), ' ');
  return text + "   ";
}

std::string PrintableTable::Line(const std::vector<std::string>& cells) const {
  std::string line;
  for (std::size_t col = 0; col < cells.size(); ++col) line += Cell(cells[col], col);
  return line + "\n";
}

std::unique_ptr<Table> NewTable(std::ostream& writer, std::vector<std::string> headers) {
  // The table gets a SharedWriter of its own. Its lock is therefore separate from the lock of any
  // UI writing to the same stream.
  return std::make_unique<PrintableTable>(std::make_shared<detail::SharedWriter>(writer), std::move(headers));
}

}  // namespace sdk::terminal
