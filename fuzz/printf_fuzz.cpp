// The printf-style formatter fills message templates with values of every kind;
// it must never throw or read past its arguments, whatever the format.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/skyvar/terminal/format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string format(reinterpret_cast<const char*>(data), size);
  (void)sdk::terminal::Sprintf(format);
  (void)sdk::terminal::Sprintf(format, "text", -42, 7u, 2.5, true);
  (void)sdk::terminal::Sprintf(format, 1e300, std::string("\xff\xfe"), std::int64_t{-9223372036854775807 - 1});
  return 0;
}
