#include <windows.h>

#include <string>

#include "plugin/i18n/detection/detection.hpp"
#include "sdk/skyvar/env.hpp"
#include "support/wide_win32.hpp"

namespace quarn::detection {
namespace {

// The POSIX locale variables first, where a POSIX-style shell set them
// ("de_DE.UTF-8" -> "de-DE"), then the user's locale as Windows names it
// ("de-DE"); empty when neither tells.
std::string Locale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = sdk::skyvar::Getenv(name);
    if (value.empty()) continue;
    value = value.substr(0, value.find_first_of(".@"));
    if (value == "C" || value == "POSIX") return "";
    for (auto& c : value)
      if (c == '_') c = '-';
    return value;
  }
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  if (::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return "";
  return support::win32::Narrow(name);
}

}  // namespace

std::string JibberJabberDetector::DetectLocale() {
  return Locale();
}

std::string JibberJabberDetector::DetectLanguage() {
  std::string locale = Locale();
  return locale.substr(0, locale.find('-'));
}

}  // namespace quarn::detection
