#pragma once

#include <string>

// Where the host keeps its configuration. Every call reads the environment
// and the file system afresh; nothing is cached.
namespace sdk::config_helpers {

/// The user's home directory: on POSIX `HOME`, else the password database.
std::string UserHomeDir();
/// The configuration home override (ORVANECLOUD_HOME/SKYVAR_HOME), else UserHomeDir.
std::string homeDir();
/// homeDir/.orvanecloud when it exists, else homeDir/.skyvar.
std::string ConfigDir();
/// ConfigDir/config.json: the host configuration file.
std::string ConfigFilePath();
/// ConfigDir/plugins.
std::string PluginRepoDir();
/// PluginRepoDir/<name>: a plug-in's own directory.
std::string PluginDir(const std::string& pluginName);
/// ConfigDir.
std::string CFHome();
/// CFHome/.cf.
std::string CFConfigDir();
/// CFConfigDir/config.json: the Foundry configuration file.
std::string CFConfigFilePath();

}  // namespace sdk::config_helpers
