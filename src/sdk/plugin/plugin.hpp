#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/plugin/plugin_context.hpp"

// The runtime's side of the contract with the host: the records describing
// the plug-in, the interface the plug-in object implements, and the start
// operation that either answers the host's metadata request or runs the
// plug-in with a context over the host's configuration.
//
// In the records an absent list (std::nullopt) is sent as null and an empty
// one as [], because the host tells the two apart. Every member has a
// default, so records can be written with designated initializers.
namespace sdk::plugin {

/// A version of three whole numbers.
struct VersionType {
  std::int64_t Major = 0;
  std::int64_t Minor = 0;
  std::int64_t Build = 0;

  /// "Major.Minor.Build", also for 0.0.0.
  std::string String() const;
};

/// One option of a command.
struct Flag {
  std::string Name{};
  std::string Description{};
  bool HasValue = false;  ///< the option takes a value
  bool Hidden = false;
};

/// One command as the host lists it.
struct Command {
  std::string Namespace{};
  std::string Name{};
  std::string Alias{};
  std::optional<std::vector<std::string>> Aliases{};
  std::string Description{};
  std::string Usage{};
  std::optional<std::vector<Flag>> Flags{};
  bool Hidden = false;

  /// Name and Aliases; Name and Alias when Aliases is empty and Alias is not.
  std::vector<std::string> NameAndAliases() const;
};

/// A command namespace the plug-in adds to the host.
struct Namespace {
  std::string ParentName{};
  std::string Name{};
  std::optional<std::vector<std::string>> Aliases{};
  std::string Description{};

  /// Name followed by the Aliases.
  std::vector<std::string> NameAndAliases() const;
};

/// What the plug-in tells the host about itself.
struct PluginMetadata {
  std::string Name{};  ///< also the name of the plug-in's directory
  std::optional<std::vector<std::string>> Aliases{};
  VersionType Version{};
  VersionType MinCliVersion{};  ///< the lowest host version the plug-in runs under
  std::optional<std::vector<Namespace>> Namespaces{};
  std::optional<std::vector<Command>> Commands{};
  VersionType SDKVersion{};  ///< set by the runtime, whatever the plug-in puts here

  /// Name followed by the Aliases.
  std::vector<std::string> NameAndAliases() const;
};

/// The plug-in as the runtime sees it.
class Plugin {
 public:
  virtual ~Plugin() = default;
  /// The plug-in's metadata; has no effect.
  virtual PluginMetadata GetMetadata() = 0;
  /// The Name of GetMetadata; a plug-in whose metadata takes work to build
  /// gives it directly, as every run needs it.
  virtual std::string Name() { return GetMetadata().Name; }
  /// Runs the one command the arguments name. The context lives until the
  /// process ends; failures are the plug-in's to report.
  virtual void Run(PluginContext& context, const std::vector<std::string>& args) = 0;
};

/// The standard streams the start operation writes to; tests replace them.
struct StdStreams {
  int OutFd = 1;                ///< receives the metadata answer
  std::ostream* Err = nullptr;  ///< receives start-up failures; std::cerr when null
};

/// Runs StartWithArgs with the process's arguments after the program name.
/// Returns the process's exit status; main returns it.
int Start(Plugin& plugin, int argc, const char* const* argv);

/// The metadata request (exactly one argument, "SendMetadata") or the run of
/// one command. Returns the exit status: 0 after the metadata was written or
/// the plug-in's Run returned; 1, with the reason on the error stream, when
/// the metadata could not be written or an abort (such as a host
/// configuration that cannot be loaded) came before Run. Aborts from inside
/// Run are the plug-in's and pass through.
int StartWithArgs(Plugin& plugin, const std::vector<std::string>& args, const StdStreams& streams = {});

/// The plug-in context over the host's configuration files and the plug-in's
/// directory. Nothing is read yet; a configuration file that later cannot be
/// loaded or saved aborts with "configuration error: " and the reason.
std::unique_ptr<PluginContext> InitPluginContext(const std::string& pluginName);

/// The metadata as the host reads it: compact JSON, members in declared order.
std::string MetadataJSON(const PluginMetadata& metadata);

}  // namespace sdk::plugin
