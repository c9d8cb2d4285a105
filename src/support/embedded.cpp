/*
 * Looks up files and compiled catalogs by name in tables the caller passes, using a linear scan
 * that returns the first match. FindAsset turns backslashes in the wanted name into slashes before
 * comparing, then unpacks the match with Gunzip. If unpacking fails, it rethrows with the asset's
 * name, its quoted form and zlib's reason. AssetNames copies the names in table order.
 */
#include "support/embedded.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <zlib.h>

#include "support/json_writer.hpp"

namespace support {

std::string Gunzip(const unsigned char* data, std::size_t size) {
  z_stream zs{};
  // Window bits of 15 plus 16 make zlib expect a gzip header and trailer around the deflate data.
  if (inflateInit2(&zs, 15 + 16) != Z_OK) throw std::runtime_error("gzip: cannot start inflate");
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(size);
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    // With all input supplied up front, Z_BUF_ERROR means inflate could make no progress, that is,
    // the stream was cut short. zlib's own message is preferred whenever it sets one.
    if (rc != Z_OK && rc != Z_STREAM_END) {
      std::string why = zs.msg ? zs.msg : (rc == Z_BUF_ERROR ? "unexpected EOF" : "invalid data");
      inflateEnd(&zs);
      throw std::runtime_error("gzip: " + why);
    }
    // Only the part of buf that inflate filled is appended: its size minus the space still left in
    // avail_out.
    out.append(buf, sizeof buf - zs.avail_out);
  }
  inflateEnd(&zs);
  return out;
}

std::string FindAsset(const std::vector<EmbeddedFile>& files, std::string_view name) {
  std::string wanted(name);
  for (auto& c : wanted)
    if (c == '\\') c = '/';
  for (const auto& f : files) {
    if (f.name != wanted) continue;
    try {
      return Gunzip(f.data, f.size);
    } catch (const std::exception& e) {
      throw std::runtime_error(fmt::format("Asset {} can't read by error: Read {}: {}", name,
                                           json::Quote(std::string(name)), e.what()));
    }
  }
  throw std::runtime_error(fmt::format("Asset {} not found", name));
}

const CompiledCatalog* FindCompiled(const std::vector<CompiledCatalog>& catalogs, std::string_view name) {
  for (const auto& c : catalogs)
    if (c.name == name) return &c;
  return nullptr;
}

std::vector<std::string> AssetNames(const std::vector<EmbeddedFile>& files) {
  std::vector<std::string> names;
  for (const auto& f : files) names.emplace_back(f.name);
  return names;
}

}  // namespace support
