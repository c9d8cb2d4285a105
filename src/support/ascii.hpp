#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace support {

/// `text` with its letters in lower case, byte by byte: for names that are
/// compared without regard to case (schemes, settings, locale tags).
inline std::string Lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace support
