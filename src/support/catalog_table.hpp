#pragma once

// The layout of a catalog compiled into the program. It holds offsets into one
// text block instead of pointers, so the tables sit in read-only data that the
// loader never relocates, and a start reads only the pages of its own locale.
//
// This header uses the standard library alone: the build-time tool that writes
// the tables includes it too.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace support {

/// One entry of a compiled catalog: where its id and its translation lie in
/// the catalog's text block.
struct CatalogEntry {
  std::uint32_t id;
  std::uint32_t idSize;
  std::uint32_t translation;
  std::uint32_t translationSize;
};

/// A catalog laid out for compiling in: one entry per id, sorted by id (byte
/// order, as std::string_view compares), and the text block they point into.
struct CatalogTable {
  std::string text;
  std::vector<CatalogEntry> entries;
};

/// Lays out catalog entries given in file order. A later entry with the same id
/// replaces an earlier one, as reading the file into a map does. The ids come
/// first in the text block, in entry order, so a lookup reads only that part
/// until it has found its entry; a text that is already in the block (a
/// translation equal to its id, or to another translation) is stored once.
inline CatalogTable BuildCatalogTable(const std::vector<std::pair<std::string, std::string>>& fileOrder) {
  std::map<std::string, std::string> merged;
  for (const auto& [id, translation] : fileOrder) merged.insert_or_assign(id, translation);

  CatalogTable table;
  std::map<std::string, std::uint32_t> placed;
  auto place = [&](const std::string& text) -> std::uint32_t {
    auto it = placed.find(text);
    if (it != placed.end()) return it->second;
    if (table.text.size() + text.size() > UINT32_MAX) throw std::length_error("catalog text block too large");
    auto offset = static_cast<std::uint32_t>(table.text.size());
    table.text += text;
    placed.emplace(text, offset);
    return offset;
  };
  table.entries.reserve(merged.size());
  for (const auto& [id, translation] : merged)
    table.entries.push_back({place(id), static_cast<std::uint32_t>(id.size()), 0, 0});
  std::size_t i = 0;
  for (const auto& [id, translation] : merged) {
    table.entries[i].translation = place(translation);
    table.entries[i].translationSize = static_cast<std::uint32_t>(translation.size());
    ++i;
  }
  return table;
}

}  // namespace support
