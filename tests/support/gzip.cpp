#include "tests/support/gzip.hpp"

#include <zlib.h>

#include <stdexcept>

namespace testsupport {

namespace {

// `bits`: zlib's window bits, which also choose the wrapper.
std::string Compress(std::string_view text, int bits) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("gzip: cannot start the compressor");
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("gzip: cannot compress");
  return out;
}

}  // namespace

std::string Gzip(std::string_view text) {
  // 16 added to the window bits asks for the gzip wrapper instead of zlib's.
  return Compress(text, 15 + 16);
}

std::string Deflate(std::string_view text, bool raw) {
  // Negative window bits: no wrapper at all.
  return Compress(text, raw ? -15 : 15);
}

}  // namespace testsupport
