#pragma once

#include <string>
#include <string_view>

// The elastic column aligner for help and usage texts.
//
// Lines end at '\n'; a '\t' ends a cell. The text after a line's last tab is
// not a cell: it never widens a column. A column block is a run of
// consecutive lines that all have a cell in that column; every cell of a block
// is padded to the block's width, which is the widest cell plus the padding,
// and at least the minimum width. A line with fewer cells ends the blocks of
// the columns it lacks, so a later block of the same column is sized on its
// own.
//
// Widths are counted in UTF-8 characters (a stray byte counts as one), the
// way the help templates were laid out; this is not the display width of the
// terminal's tables, so East Asian wide characters count as one.
namespace support::tabwriter {

struct Options {
  int min_width = 0;    // smallest width of a cell, padding included
  int tab_width = 8;    // width of a tab when padding with tabs
  int padding = 1;      // added to the widest cell of a block
  char pad_char = ' ';  // '\t' pads with tabs to the next multiple of tab_width
};

/// The text with its tab-separated cells aligned into columns.
std::string Align(std::string_view text, const Options& options);

}  // namespace support::tabwriter
