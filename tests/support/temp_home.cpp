/*
 * Builds the host's JSON configuration for tests and places files in a temporary home. HostConfig
 * starts from a complete default document whose IAM token comes from BearerToken with default
 * claims; Set, Remove and Region edit keys and return the object so that calls chain, and Text
 * prints the document. TempHome resolves relative paths against dir_ and writes, reads, checks and
 * examines files through that same resolution.
 */
#include "tests/support/temp_home.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/iam_service.hpp"

namespace testsupport {

namespace fs = std::filesystem;

HostConfig::HostConfig() {
  // ordered_json keeps keys in the order written here; Set on an existing key replaces the value
  // in place, while a new key goes to the end.
  json_ = {
      {"APIEndpoint", "https://cloud.orvane.com"},
      {"ConsoleEndpoint", "https://cloud.orvane.com"},
      {"Region", "us-south"},
      {"RegionID", "orvane:yp:us-south"},
      {"RegionType", "public"},
      {"IAMEndpoint", "https://iam.cloud.orvane.com"},
      {"IAMToken", BearerToken(TokenClaims{})},
      {"IAMRefreshToken", kInitialRefreshToken},
      {"Account",
       {{"GUID", kAccountId}, {"Name", "Ada Lovelace's Account"}, {"Owner", "ada.lovelace@example.com"}}},
      {"ResourceGroup",
       {{"GUID", "3f1e9a2b7c6d4e5f8a9b0c1d2e3f4a5b"},
        {"Name", "Default"},
        {"State", "ACTIVE"},
        {"Default", true},
        {"QuotaID", "a3d7b8d01e261c24677937c29ab33f3c"}}},
      {"PexarTargeted", false},
      {"PluginRepos", {{{"Name", "OrvaneCloud"}, {"URL", "https://plugins.cloud.orvane.com"}}}},
      {"SSLDisabled", false},
      {"Locale", ""},
      {"Trace", ""},
      {"ColorEnabled", "false"},
      {"HTTPTimeout", 0},
      {"CLIInfoEndpoint", ""},
      {"CheckCLIVersionDisabled", false},
      {"UsageStatsDisabled", false},
      {"SDKVersion", "0.2.0"},
      {"UpdateCheckInterval", 0},
      {"UpdateRetryCheckInterval", 0},
      {"UpdateNotificationInterval", 0},
  };
}

HostConfig& HostConfig::Set(const std::string& key, nlohmann::ordered_json value) {
  json_[key] = std::move(value);
  return *this;
}

HostConfig& HostConfig::Remove(const std::string& key) {
  json_.erase(key);
  return *this;
}

HostConfig& HostConfig::Region(const std::string& id, const std::string& name, const std::string& type) {
  // The name goes under Region and the id under RegionID, so the argument order is not the key
  // order.
  return Set("Region", name).Set("RegionID", id).Set("RegionType", type);
}

std::string HostConfig::Text() const {
  // Prints with a two-space indent, keys in insertion order.
  return json_.dump(2);
}

TempHome::TempHome(std::string config_dir_name) : config_dir_name_(std::move(config_dir_name)) {}

void TempHome::WriteHostConfig(const HostConfig& config) const {
  WriteFile(ConfigFilePath(), config.Text());
}

void TempHome::WriteCache(const std::string& bytes) const {
  WriteFile(CachePath(), bytes);
}

std::string TempHome::Resolve(const std::string& path) const {
  // Absolute paths are used as given; any other is joined under dir_, so "a/b" becomes dir_/a/b.
  return fs::path(path).is_absolute() ? path : dir_ / path;
}

void TempHome::WriteFile(const std::string& path, const std::string& bytes, mode_t mode) const {
  const fs::path file = Resolve(path);
  // Directories the test creates get the owner-only mode the host gives its own.
  std::vector<fs::path> missing;
  // Walks up from the file's parent and collects each directory that does not exist yet, stopping
  // at the first one that does or at an empty path.
  for (fs::path dir = file.parent_path(); !dir.empty() && !fs::exists(dir); dir = dir.parent_path())
    missing.push_back(dir);
  // Creates them in reverse, outermost first, because MakeDirWithMode needs the parent to exist
  // already.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) MakeDirWithMode(it->string(), 0700);
  WriteFileWithMode(file.string(), bytes, static_cast<int>(mode));
}

std::string TempHome::ReadFile(const std::string& path) const {
  std::ifstream in(Resolve(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Resolve(path));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempHome::Exists(const std::string& path) const {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as existing; ec keeps a
  // missing path from throwing.
  return fs::exists(fs::symlink_status(Resolve(path), ec));
}

mode_t TempHome::Mode(const std::string& path) const {
  int mode = FileMode(Resolve(path));
  // FileMode's -1 becomes an exception, so a caller never gets a negative mode.
  if (mode < 0) throw std::runtime_error("cannot examine " + Resolve(path));
  return static_cast<mode_t>(mode);
}

}  // namespace testsupport
