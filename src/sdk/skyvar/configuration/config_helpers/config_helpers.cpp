/*
 * Derives every configuration path from one home directory: the environment override or else the
 * user's home, then `.orvanecloud` if it exists, else `.skyvar`. The file, plug-in and CF paths
 * all hang off that choice and re-read it on each call.
 */
#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/env.hpp"

namespace sdk::config_helpers {

using file_helpers::JoinPath;

std::string homeDir() {
  auto home = skyvar::EnvConfigHome.Get();
  return home.empty() ? UserHomeDir() : home;
}

std::string ConfigDir() {
  auto home = homeDir();
  auto fresh = JoinPath({home, ".orvanecloud"});
  // A plain file by that name also wins, as the tests expect.
  return file_helpers::FileExists(fresh) ? fresh : JoinPath({home, ".skyvar"});
}

std::string ConfigFilePath() {
  return JoinPath({ConfigDir(), "config.json"});
}
std::string PluginRepoDir() {
  return JoinPath({ConfigDir(), "plugins"});
}
std::string PluginDir(const std::string& pluginName) {
  return JoinPath({PluginRepoDir(), pluginName});
}
std::string CFHome() {
  return ConfigDir();
}
std::string CFConfigDir() {
  return JoinPath({CFHome(), ".cf"});
}
std::string CFConfigFilePath() {
  return JoinPath({CFConfigDir(), "config.json"});
}

}  // namespace sdk::config_helpers
