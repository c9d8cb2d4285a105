#include "sdk/plugin/plugin.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <exception>
#include <iostream>
#include <string>

#include "sdk/abort.hpp"
#include "sdk/i18n/i18n.hpp"
#include "sdk/plugin/process.hpp"
#include "sdk/plugin/write_all.hpp"
#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"
#include "sdk/skyvar/configuration/core_config/repository.hpp"
#include "sdk/skyvar/terminal/console.hpp"
#include "sdk/skyvar/terminal/output_state.hpp"
#include "sdk/skyvar/version.hpp"
#include "support/json_writer.hpp"

namespace sdk::plugin {
namespace {

using support::json::Value;

constexpr const char* kMetadataRequest = "SendMetadata";

template <class T, class F>
Value list(const std::optional<std::vector<T>>& items, F&& toJson) {
  if (!items) return nullptr;
  Value array = Value::array();
  for (const auto& item : *items) array.push_back(toJson(item));
  return array;
}

Value text(const std::string& s) {
  return s;
}

Value toJson(const VersionType& v) {
  Value j = Value::object();
  j["Major"] = v.Major;
  j["Minor"] = v.Minor;
  j["Build"] = v.Build;
  return j;
}

Value toJson(const Flag& f) {
  Value j = Value::object();
  j["Name"] = f.Name;
  j["Description"] = f.Description;
  j["HasValue"] = f.HasValue;
  j["Hidden"] = f.Hidden;
  return j;
}

Value toJson(const Command& c) {
  Value j = Value::object();
  j["Namespace"] = c.Namespace;
  j["Name"] = c.Name;
  j["Alias"] = c.Alias;
  j["Aliases"] = list(c.Aliases, text);
  j["Description"] = c.Description;
  j["Usage"] = c.Usage;
  j["Flags"] = list(c.Flags, [](const Flag& f) { return toJson(f); });
  j["Hidden"] = c.Hidden;
  return j;
}

Value toJson(const Namespace& n) {
  Value j = Value::object();
  j["ParentName"] = n.ParentName;
  j["Name"] = n.Name;
  j["Aliases"] = list(n.Aliases, text);
  j["Description"] = n.Description;
  return j;
}

std::vector<std::string> nameAnd(const std::string& name,
                                 const std::optional<std::vector<std::string>>& more) {
  std::vector<std::string> names{name};
  if (more) names.insert(names.end(), more->begin(), more->end());
  return names;
}

// Reports a failure that stops the run before the plug-in has it in hand.
int fail(const StdStreams& streams, const std::string& message) {
  std::ostream& err = streams.Err ? *streams.Err : std::cerr;
  err << message << '\n';
  err.flush();
  return 1;
}

int sendMetadata(Plugin& plugin, const StdStreams& streams) {
  PluginMetadata metadata = plugin.GetMetadata();
  metadata.SDKVersion = {skyvar::Version.Major, skyvar::Version.Minor, skyvar::Version.Build};
  try {
    writeAll(streams.OutFd, MetadataJSON(metadata));
  } catch (const std::system_error& e) {
    return fail(streams, fmt::format("could not send the metadata: {}", e.code().message()));
  }
  return 0;
}

}  // namespace

std::string VersionType::String() const {
  return fmt::format("{}.{}.{}", Major, Minor, Build);
}

std::vector<std::string> Command::NameAndAliases() const {
  if ((!Aliases || Aliases->empty()) && !Alias.empty()) return {Name, Alias};
  return nameAnd(Name, Aliases);
}

std::vector<std::string> Namespace::NameAndAliases() const {
  return nameAnd(Name, Aliases);
}

std::vector<std::string> PluginMetadata::NameAndAliases() const {
  return nameAnd(Name, Aliases);
}

std::string MetadataJSON(const PluginMetadata& m) {
  Value j = Value::object();
  j["Name"] = m.Name;
  j["Aliases"] = list(m.Aliases, text);
  j["Version"] = toJson(m.Version);
  j["MinCliVersion"] = toJson(m.MinCliVersion);
  j["Namespaces"] = list(m.Namespaces, [](const Namespace& n) { return toJson(n); });
  j["Commands"] = list(m.Commands, [](const Command& c) { return toJson(c); });
  j["SDKVersion"] = toJson(m.SDKVersion);
  return support::json::Compact(j);
}

int Start(Plugin& plugin, int argc, const char* const* argv) {
  return StartWithArgs(plugin, ProcessArguments(argc, argv));
}

int StartWithArgs(Plugin& plugin, const std::vector<std::string>& args, const StdStreams& streams) {
  std::unique_ptr<PluginContext> context;
  try {
    if (args.size() == 1 && args[0] == kMetadataRequest) return sendMetadata(plugin, streams);
    terminal::IgnoreBrokenPipe();
    context = InitPluginContext(plugin.GetMetadata().Name);
    // The first read of the host configuration: a file that cannot be loaded
    // aborts here, before the plug-in's own handler exists.
    i18n::SetT(i18n::Tfunc({context->Locale()}));
  } catch (const Abort& e) {
    return fail(streams, e.what());
  }
  plugin.Run(*context, args);
  // Output that never arrived makes the run a failure.
  return terminal::ReportWriteError(std::cout, streams.Err ? *streams.Err : std::cerr) ? 1 : 0;
}

std::unique_ptr<PluginContext> InitPluginContext(const std::string& pluginName) {
  auto repository = core_config::NewCoreConfig(
      [](const std::exception& e) { throw Abort("configuration error: " + std::string(e.what())); });
  return createPluginContext(config_helpers::PluginDir(pluginName), std::move(repository));
}

}  // namespace sdk::plugin
