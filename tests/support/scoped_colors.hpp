#pragma once

#include <optional>
#include <string>

#include "sdk/skyvar/env.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "tests/support/scoped_env.hpp"

namespace testsupport {

/// Turns colour output on or off for one test, whatever the environment and
/// the terminal, and puts the setting back after.
class ScopedColors {
 public:
  explicit ScopedColors(bool on) : saved_(sdk::terminal::UserAskedForColors) {
    env_.emplace();
    for (const auto& name : sdk::skyvar::EnvColor.names()) env_->Unset(name);
    sdk::terminal::UserAskedForColors = on ? "true" : "false";
    sdk::terminal::InitColorSupport();
  }
  ~ScopedColors() {
    env_.reset();
    sdk::terminal::UserAskedForColors = saved_;
    sdk::terminal::InitColorSupport();
  }
  ScopedColors(const ScopedColors&) = delete;
  ScopedColors& operator=(const ScopedColors&) = delete;

 private:
  std::string saved_;
  std::optional<ScopedEnv> env_;
};

}  // namespace testsupport
