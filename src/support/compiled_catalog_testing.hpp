#pragma once

// Test helper: checks a compiled catalog against the catalog read from its file.
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/embedded.hpp"
#include "support/translate.hpp"

namespace support {

/// Expects `compiled` to hold exactly the ids and texts of `file` (where a
/// later entry of the file has already replaced an earlier one with its id),
/// sorted strictly by id as its lookup needs, and each id found by that lookup.
inline void ExpectCompiledHolds(const CompiledCatalog& compiled, const Catalog& file) {
  SCOPED_TRACE(std::string(compiled.name));
  Catalog held;
  for (std::size_t i = 0; i < compiled.size; ++i) {
    const CatalogEntry& e = compiled.entries[i];
    if (i > 0) {
      EXPECT_LT(compiled.Id(compiled.entries[i - 1]), compiled.Id(e)) << "entry " << i;
    }
    held.emplace(compiled.Id(e), compiled.Translation(e));
  }
  EXPECT_EQ(held, file);
  for (const auto& [id, translation] : file)
    EXPECT_EQ(compiled.Find(id), std::string_view(translation)) << id;
}

}  // namespace support
