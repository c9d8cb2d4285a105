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

/// `text` without the blanks (spaces, tabs, line ends) at either end.
inline std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace support
