#include <cstdlib>
#include <string>

#include "plugin/i18n/detection/detection.hpp"

namespace quarn::detection {
namespace {

// "de_DE.UTF-8@euro" -> "de-DE"; empty when no locale is set or it is the
// portable "C"/"POSIX" locale, which names no language.
std::string LocaleFromEnvironment() {
  std::string value;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') {
      value = v;
      break;
    }
  }
  value = value.substr(0, value.find_first_of(".@"));
  if (value == "C" || value == "POSIX") return "";
  for (auto& c : value)
    if (c == '_') c = '-';
  return value;
}

}  // namespace

std::string JibberJabberDetector::DetectLocale() {
  return LocaleFromEnvironment();
}

std::string JibberJabberDetector::DetectLanguage() {
  std::string locale = LocaleFromEnvironment();
  return locale.substr(0, locale.find('-'));
}

}  // namespace quarn::detection
