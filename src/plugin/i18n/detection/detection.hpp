#pragma once

#include <string>

// The operating system's locale, the plug-in's fall-back when the host
// configuration names none.
namespace quarn::detection {

/// Answers the user's locale and language; each answer is empty when the
/// system cannot tell.
class Detector {
 public:
  virtual ~Detector() = default;
  /// The language code, such as "en".
  virtual std::string DetectLanguage() = 0;
  /// The locale as a language tag, such as "en-US".
  virtual std::string DetectLocale() = 0;
};

/// The detector over the process's locale settings (on POSIX the first
/// non-empty of LC_ALL, LC_MESSAGES and LANG; "C" and "POSIX" name no locale).
class JibberJabberDetector : public Detector {
 public:
  std::string DetectLanguage() override;
  std::string DetectLocale() override;
};

}  // namespace quarn::detection
