#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace support {

/// One gzip'd file compiled into the program.
struct EmbeddedFile {
  std::string_view name;
  const unsigned char* data;
  std::size_t size;
};

/// One entry of a catalog compiled into the program.
struct CatalogEntry {
  std::string_view id;
  std::string_view translation;
};

/// A catalog file that is also compiled into the program as its entries, in
/// file order: a start then reads no JSON for its messages.
struct CompiledCatalog {
  std::string_view name;  ///< the name of the file it was compiled from
  const CatalogEntry* entries;
  std::size_t size;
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
