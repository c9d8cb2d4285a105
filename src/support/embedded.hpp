#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/catalog_table.hpp"

namespace support {

/// One gzip'd file compiled into the program.
struct EmbeddedFile {
  std::string_view name;
  const unsigned char* data;
  std::size_t size;
};

/// A catalog file that is also compiled into the program as a table (see
/// catalog_table.hpp): a start answers from it without reading JSON or copying
/// it into a map.
struct CompiledCatalog {
  std::string_view name;  ///< the name of the file it was compiled from
  const char* text;
  const CatalogEntry* entries;  ///< one per id, sorted by id
  std::size_t size;

  std::string_view Id(const CatalogEntry& e) const { return {text + e.id, e.idSize}; }
  std::string_view Translation(const CatalogEntry& e) const {
    return {text + e.translation, e.translationSize};
  }

  /// The translation of `id`, or nullopt when the catalog has no such id.
  std::optional<std::string_view> Find(std::string_view id) const;
};

/// The compiled catalog of the file called `name`, or null.
const CompiledCatalog* FindCompiled(const std::vector<CompiledCatalog>& catalogs, std::string_view name);

/// The unpacked bytes of the file called `name` ("\" read as "/"); throws
/// std::runtime_error "Asset <name> not found" or
/// "Asset <name> can't read by error: Read \"<name>\": <cause>".
std::string FindAsset(const std::vector<EmbeddedFile>& files, std::string_view name);

/// The names of the files, in table order.
std::vector<std::string> AssetNames(const std::vector<EmbeddedFile>& files);

/// Unpacks a gzip stream; throws std::runtime_error with zlib's reason.
std::string Gunzip(const unsigned char* data, std::size_t size);

}  // namespace support
