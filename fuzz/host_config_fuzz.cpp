// The host configuration file is written by another program and may be damaged:
// decoding any bytes either fills the record or throws the decoding error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "sdk/skyvar/configuration/core_config/qv_config.hpp"
#include "sdk/skyvar/configuration/core_config/cf_config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    sdk::core_config::QVConfigData host;
    host.Unmarshal(bytes);
    (void)host.Marshal();
  } catch (const std::runtime_error&) {
  }
  try {
    sdk::core_config::CFConfigData foundry;
    foundry.Unmarshal(bytes);
    (void)foundry.Marshal();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
