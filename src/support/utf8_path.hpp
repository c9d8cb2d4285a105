#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The program keeps paths as UTF-8 text. On Windows std::filesystem::path
// reads a plain narrow string in the ANSI code page but gives string() back
// in UTF-8, so a path with letters outside that code page ("Jürgen", "東京")
// would come back mangled; these convert through UTF-8 on every platform (on
// POSIX they copy the bytes as they are).
namespace support {

/// The path that UTF-8 `text` names.
inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

/// The path as UTF-8 text.
inline std::string Utf8FromPath(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace support
