#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/skyvar/terminal/shared_writer.hpp"

// Rows of text in aligned columns under a header row.
namespace sdk::terminal {

/// The columns `text` takes on a terminal: colour sequences none, East Asian
/// wide and full-width characters two, combining marks none, others one. A
/// byte that is not valid UTF-8 counts one.
std::size_t DisplayWidth(std::string_view text);

/// A column table: queue rows with Add, write them with Print.
class Table {
 public:
  virtual ~Table() = default;

  /// Queues one row, control characters shown escaped (EscapeControls). A
  /// cell holding line feeds continues downwards in its
  /// column, the other cells of the extra lines left empty. A row may hold
  /// fewer cells than there are headers; surplus cells are printed after the
  /// last column, unaligned.
  virtual void Add(const std::vector<std::string>& cells) = 0;

  /// Add(cells...) for cells given one by one: table.Add(name, id).
  template <typename... Cells>
  requires(sizeof...(Cells) > 0 &&
           (std::convertible_to<const Cells&, std::string_view> && ...)) void Add(const Cells&... cells) {
    Add(std::vector<std::string>{std::string(std::string_view(cells))...});
  }

  /// Prints the header line (the first time only) and the rows queued since
  /// the last Print, then forgets them. Columns are as wide as the widest
  /// cell seen so far; every line ends with three blanks.
  virtual void Print() = 0;
};

/// The table of the terminal package.
class PrintableTable final : public Table {
 public:
  PrintableTable(std::shared_ptr<detail::SharedWriter> writer, std::vector<std::string> headers);

  using Table::Add;
  void Add(const std::vector<std::string>& cells) override;
  void Print() override;

 private:
  std::string Cell(const std::string& cell, std::size_t col) const;
  std::string Line(const std::vector<std::string>& cells) const;

  std::shared_ptr<detail::SharedWriter> writer_;
  std::vector<std::string> headers_;
  bool headerPrinted_ = false;
  std::vector<std::size_t> maxSizes_;
  std::vector<std::vector<std::string>> rows_;
};

/// A table writing to `writer` (a text buffer for a table nested in a cell).
std::unique_ptr<Table> NewTable(std::ostream& writer, std::vector<std::string> headers);

}  // namespace sdk::terminal
