#pragma once

#include <string>
#include <string_view>

// Windows speaks UTF-16 at its wide interfaces; the program keeps every text
// in UTF-8. These convert at that border.
namespace support::win32 {

/// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::wstring Widen(std::string_view utf8);
/// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view wide);

}  // namespace support::win32
