#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace sdk::skyvar {

/// One setting passed through the environment under several names, the
/// current name first; the first non-empty value wins.
class Env {
 public:
  Env(std::initializer_list<std::string> names) : names_(names) {}

  /// The first non-empty value of the names, or "".
  std::string Get() const;
  /// Sets every name to `value`; throws std::system_error on failure.
  void Set(const std::string& value) const;
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
};

extern const Env EnvTrace;
extern const Env EnvColor;
extern const Env EnvVersionCheck;
extern const Env EnvAnalytics;
extern const Env EnvHTTPTimeout;
extern const Env EnvAPIKey;
extern const Env EnvConfigHome;
extern const Env EnvCLIName;
extern const Env EnvPluginNamespace;

/// The value of one environment variable, "" when unset.
std::string Getenv(const std::string& name);
/// Whether the variable is present, even with an empty value.
bool HasEnv(const std::string& name);

}  // namespace sdk::skyvar
