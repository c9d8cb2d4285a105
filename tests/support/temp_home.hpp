#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace testsupport {

/// The refresh token a default host configuration holds.
inline constexpr char kInitialRefreshToken[] = "QVrt-initial-7c3e91d5a2";

/// The host configuration file as the host writes it: every key of the host's
/// record in the host's order, two-blank indentation. The defaults describe a
/// logged-in user on the production platform (a JWT-shaped IAM token, refresh
/// token, region, account, resource group) with colour off and no locale or
/// trace setting.
class HostConfig {
 public:
  HostConfig();

  /// Sets a key, keeping its place; a new key goes last.
  HostConfig& Set(const std::string& key, nlohmann::ordered_json value);
  HostConfig& Remove(const std::string& key);

  HostConfig& APIEndpoint(const std::string& url) { return Set("APIEndpoint", url); }
  HostConfig& IAMEndpoint(const std::string& url) { return Set("IAMEndpoint", url); }
  /// The stored token text, normally "Bearer <token>" (see BearerToken).
  HostConfig& IAMToken(const std::string& token) { return Set("IAMToken", token); }
  HostConfig& IAMRefreshToken(const std::string& token) { return Set("IAMRefreshToken", token); }
  HostConfig& Locale(const std::string& locale) { return Set("Locale", locale); }
  HostConfig& ColorEnabled(const std::string& value) { return Set("ColorEnabled", value); }
  HostConfig& Trace(const std::string& value) { return Set("Trace", value); }
  HostConfig& Region(const std::string& id, const std::string& name, const std::string& type);

  const nlohmann::ordered_json& json() const { return json_; }
  std::string Text() const;

 private:
  nlohmann::ordered_json json_;
};

/// A temporary home directory for one run of the plug-in (given to it as
/// ORVANECLOUD_HOME), with the host's configuration directory inside.
class TempHome {
 public:
  /// `config_dir_name`: ".orvanecloud" (current) or ".skyvar" (older hosts).
  explicit TempHome(std::string config_dir_name = ".orvanecloud");

  const std::string& path() const { return dir_.path(); }
  std::string ConfigDir() const { return dir_ / config_dir_name_; }
  std::string ConfigFilePath() const { return dir_ / (config_dir_name_ + "/config.json"); }
  /// The plug-in's own directory.
  std::string PluginDir() const { return dir_ / (config_dir_name_ + "/plugins/quarnline"); }
  /// The plug-in's cache file.
  std::string CachePath() const { return dir_ / (config_dir_name_ + "/plugins/quarnline/cache"); }

  /// Writes the host configuration file (directory 0700, file 0600).
  void WriteHostConfig(const HostConfig& config) const;
  /// Writes the cache file with exactly these bytes (directories 0700, file 0600).
  void WriteCache(const std::string& bytes) const;

  /// Writes a file, creating its directories (0700). A relative path is taken from the home.
  void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0600) const;
  /// A file's bytes; throws std::runtime_error when it cannot be read.
  std::string ReadFile(const std::string& path) const;
  bool Exists(const std::string& path) const;
  /// The permission bits; throws std::runtime_error when the path cannot be examined.
  mode_t Mode(const std::string& path) const;

 private:
  std::string Resolve(const std::string& path) const;
  TempDir dir_;
  std::string config_dir_name_;
};

}  // namespace testsupport
