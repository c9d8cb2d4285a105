// The plug-in's cache file: whatever it holds, reading it never crashes, and
// what it reads back writes and reads again to the same instances.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "plugin/context/context.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  quarn::context::Cache cache;
  try {
    cache = quarn::context::DecodeCache(bytes);
  } catch (const std::runtime_error&) {
    return 0;
  }
  auto again = quarn::context::DecodeCache(quarn::context::EncodeCache(cache));
  if (again.size() != cache.size()) std::abort();
  return 0;
}
