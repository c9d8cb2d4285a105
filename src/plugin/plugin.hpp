#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plugin/command/cli/app.hpp"
#include "plugin/commands/registry.hpp"
#include "sdk/plugin/plugin.hpp"

// The plug-in object the host starts: its metadata, and the dispatcher that
// runs one command per process.
namespace quarn::plugin {

inline constexpr int PLUGIN_MAJOR = 1;
inline constexpr int PLUGIN_MINOR = 2;
inline constexpr int PLUGIN_BUILD = 3;

/// "1.2.3", the version of the application.
inline const std::string PLUGIN_VERSION =
    std::to_string(PLUGIN_MAJOR) + "." + std::to_string(PLUGIN_MINOR) + "." + std::to_string(PLUGIN_BUILD);

/// The plug-in. It keeps no state: everything comes from the command
/// registry, the plug-in context and the run's instance context.
class QUARNPlugin : public sdk::plugin::Plugin {
 public:
  /// Name, versions, the namespace "quarn" and one entry per registered
  /// command in registry order.
  sdk::plugin::PluginMetadata GetMetadata() override;
  std::string Name() override;

  /// Runs the command the arguments name (the command name first). A failing
  /// command is reported with "FAILED" and its error, and ends the process
  /// with status 1; a rejected command line ends it with 1, an unknown
  /// command with 3; an abort with the status it reads as, else its text and 1.
  void Run(sdk::plugin::PluginContext& context, const std::vector<std::string>& args) override;
};

/// The host's form of a command's flags: the declared name ("i, instance"),
/// the usage text, neither HasValue nor Hidden set.
std::vector<sdk::plugin::Flag> convertToPluginFlags(const std::vector<cli::Flag>& flags);

/// The dispatcher's help printer around the framework's `kept` one: for a
/// command with "t, type" and a "-t"/"--type" value among the run's `args`,
/// the help of that variant (HelpAlter over `variants`); then in the printed
/// text "${COMMAND_NAME}" becomes `cliName`, and "(default: " and ")" are
/// written in the user's language.
cli::HelpPrinterFunc WrapHelpPrinter(cli::HelpPrinterFunc kept, std::string cliName,
                                     std::vector<std::string> args, const commands::AlterMap& variants);

/// The exit status an abort value asks for: the value when it reads as a
/// whole decimal number (optional sign), else none.
std::optional<int> AbortStatus(const std::string& value);

}  // namespace quarn::plugin
