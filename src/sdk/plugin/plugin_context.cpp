/*
 * Compares dotted version strings, builds pluginContext over the configuration repository and the
 * plug-in directory, and picks values from the host or the environment. APIEndpoint uses
 * compareVersion on the repository's SDK version to choose between the host's endpoint and the one
 * in the Foundry store. envOrConfig lets a non-empty environment variable override a stored
 * setting.
 */
#include "sdk/plugin/plugin_context.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/configuration/persistor.hpp"

namespace sdk::plugin {
namespace {

// Host files written by runtimes before this version keep their API endpoint
// in the Foundry file only.
constexpr const char* kHostEndpointSince = "0.1.1";

// Every dot starts a new part, so "" gives one empty part and "1..2" gives "1", "" and "2".
std::vector<std::string_view> splitDots(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    auto dot = text.find('.');
    parts.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

// A signed decimal whole number; anything else, or one out of range, is 0.
std::int64_t versionPart(std::string_view part) {
  // from_chars takes a leading '-' but not a '+'.
  if (part.starts_with('+')) {
    part.remove_prefix(1);
    // "+-1" is treated as 0, since from_chars would otherwise accept the "-1".
    if (part.starts_with('-')) return 0;
  }
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
  if (ec != std::errc() || end != part.data() + part.size()) return 0;
  return n;
}

}  // namespace

// Members are initialized in declaration order. cfConfig_ is built from repository_, so it relies
// on repository_ being declared first.
pluginContext::pluginContext(std::shared_ptr<core_config::ReadWriter> repository, std::string pluginPath)
    : repository_(std::move(repository)),
      cfConfig_(repository_->CFConfig()),
      pluginConfig_(std::make_unique<pluginConfig>(
          configuration::DiskPersistor(file_helpers::JoinPath({pluginPath, "config.json"})))),
      pluginPath_(std::move(pluginPath)) {}

std::string pluginContext::APIEndpoint() const {
  // "0.1.10" is newer than "0.1.1", because the third part 10 is greater than 1, so the host's
  // endpoint is used. "0.1" has a missing third part that counts as 0, which is below 1, so the
  // Foundry store's endpoint is used.
  if (compareVersion(repository_->SDKVersion(), kHostEndpointSince) >= 0) return repository_->APIEndpoint();
  return repository_->CFConfig()->APIEndpoint();
}

std::string pluginContext::ColorEnabled() const {
  return envOrConfig(skyvar::EnvColor, repository_->ColorEnabled());
}

std::string pluginContext::Trace() const {
  return envOrConfig(skyvar::EnvTrace, repository_->Trace());
}

std::unique_ptr<PluginContext> createPluginContext(const std::string& pluginDirectory,
                                                   std::shared_ptr<core_config::ReadWriter> repository) {
  return std::make_unique<pluginContext>(std::move(repository), pluginDirectory);
}

int compareVersion(const std::string& first, const std::string& second) {
  auto a = splitDots(first);
  auto b = splitDots(second);
  // The shorter version is padded with zeros, so "1.2" and "1.2.0" compare equal.
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    std::int64_t x = i < a.size() ? versionPart(a[i]) : 0;
    std::int64_t y = i < b.size() ? versionPart(b[i]) : 0;
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

std::string envOrConfig(const skyvar::Env& env, const std::string& configValue) {
  auto value = env.Get();
  // An environment variable set to the empty string falls back to the stored value, just as an
  // unset one does.
  return value.empty() ? configValue : value;
}

}  // namespace sdk::plugin
