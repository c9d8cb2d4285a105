/*
 * Defines the environment settings the SDK reads, each under a current and an older name, and
 * resolves one by asking Getenv for each name in turn.
 */
#include "sdk/skyvar/env.hpp"

namespace sdk::skyvar {

// Plain constant data: no constructor here reads another unit's globals.
const Env EnvTrace{"ORVANECLOUD_TRACE", "SKYVAR_TRACE"};
const Env EnvColor{"ORVANECLOUD_COLOR", "SKYVAR_COLOR"};
const Env EnvVersionCheck{"ORVANECLOUD_VERSION_CHECK", "SKYVAR_VERSION_CHECK"};
const Env EnvAnalytics{"ORVANECLOUD_ANALYTICS", "SKYVAR_ANALYTICS"};
const Env EnvHTTPTimeout{"ORVANECLOUD_HTTP_TIMEOUT", "SKYVAR_HTTP_TIMEOUT"};
const Env EnvAPIKey{"ORVANECLOUD_API_KEY", "SKYVAR_API_KEY"};
const Env EnvConfigHome{"ORVANECLOUD_HOME", "SKYVAR_HOME"};
const Env EnvCLIName{"ORVANECLOUD_CLI", "SKYVAR_CLI"};
const Env EnvPluginNamespace{"ORVANECLOUD_PLUGIN_NAMESPACE", "SKYVAR_PLUGIN_NAMESPACE"};

// The first non-empty value in names_ order wins, so an empty current name falls through to the
// older one.
std::string Env::Get() const {
  for (const auto& n : names_) {
    auto v = Getenv(n);
    if (!v.empty()) return v;
  }
  return "";
}

}  // namespace sdk::skyvar
