#pragma once

#include <string>
#include <vector>

// Settings are read and changed several at once (caching, TLS and domain
// settings). A failure of one does not stop the others, so each is carried
// back under the name of the setting it belongs to.
namespace quarn::models {

/// A setting one of several concurrent requests could not read or change.
struct SettingFailure {
  /// The name the setting goes by in the command's output (its JSON key).
  std::string Setting;
  /// The text of the error the request ended with.
  std::string Error;
};

using SettingFailures = std::vector<SettingFailure>;

}  // namespace quarn::models
