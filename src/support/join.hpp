#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

/// `items` in their order with `separator` between each two.
inline std::string Join(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

}  // namespace support
