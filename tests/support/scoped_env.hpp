/*
 * Records, for each variable first touched through Set or Unset, its earlier value (nothing when
 * it was unset), and the destructor puts each one back, so every change made through the object is
 * undone.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "tests/support/system.hpp"

namespace testsupport {

/// Sets or unsets environment variables for one test and restores them after.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (const auto& [name, old] : saved_) {
      if (old)
        SetEnvVar(name, *old);
      else
        UnsetEnvVar(name);
    }
  }

  void Set(const std::string& name, const std::string& value) {
    Remember(name);
    SetEnvVar(name, value);
  }
  void Unset(const std::string& name) {
    Remember(name);
    UnsetEnvVar(name);
  }

 private:
  void Remember(const std::string& name) {
    // Only the first call records, so a later Set cannot overwrite the saved value with the test's
    // own.
    if (saved_.count(name)) return;
    saved_[name] = GetEnvVar(name);
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace testsupport
