// The framework's help: the stock templates and the printer that renders them.
#include <ostream>

#include "plugin/command/cli/app.hpp"
#include "support/tabwriter.hpp"
#include "support/texttemplate.hpp"

namespace quarn::cli {

namespace tt = support::texttemplate;

// When UsageText is empty, USAGE is built from HelpName, the option and command markers and
// ArgsUsage, with "[arguments...]" as the fallback. The tab written after each command's names
// marks the column that the printer's alignment lines up.
std::string AppHelpTemplate =
    "NAME:\n   {{.Name}}{{if .Usage}} - {{.Usage}}{{end}}\n\n"
    "USAGE:\n   {{if .UsageText}}{{.UsageText}}{{else}}{{.HelpName}} {{if .VisibleFlags}}[global "
    "options]{{end}}{{if .Commands}} command [command options]{{end}} {{if "
    ".ArgsUsage}}{{.ArgsUsage}}{{else}}[arguments...]{{end}}{{end}}{{if .Version}}{{if not "
    ".HideVersion}}\n\nVERSION:\n   {{.Version}}{{end}}{{end}}{{if .Description}}\n\nDESCRIPTION:\n   "
    "{{.Description}}{{end}}{{if .VisibleCommands}}\n\n"
    "COMMANDS:{{range .VisibleCommands}}\n     {{join .Names \", \"}}{{\"\\t\"}}{{.Usage}}{{end}}{{end}}"
    "{{if .VisibleFlags}}\n\nGLOBAL OPTIONS:{{range .VisibleFlags}}\n   {{.}}{{end}}{{end}}"
    "{{if .Copyright}}\n\nCOPYRIGHT:\n   {{.Copyright}}{{end}}\n";

// Each visible flag renders through {{.}} as its full help line, followed by a newline and the
// indent for the next one.
std::string CommandHelpTemplate =
    "NAME:\n   {{.HelpName}} - {{.Usage}}\n\n"
    "USAGE:\n   {{if .UsageText}}{{.UsageText}}{{else}}{{.HelpName}}{{if .VisibleFlags}} [command "
    "options]{{end}} {{if .ArgsUsage}}{{.ArgsUsage}}{{else}}[arguments...]{{end}}{{end}}{{if "
    ".VisibleFlags}}\n\n"
    "OPTIONS:\n   {{range .VisibleFlags}}{{.}}\n   {{end}}{{end}}\n";

std::string SubcommandHelpTemplate =
    "NAME:\n   {{.HelpName}} - {{.Usage}}\n\n"
    "USAGE:\n   {{.HelpName}} command [command options] [arguments...]{{if .VisibleCommands}}\n\n"
    "COMMANDS:{{range .VisibleCommands}}\n     {{join .Names \", \"}}{{\"\\t\"}}{{.Usage}}{{end}}{{end}}\n";

namespace {

tt::Value Strings(const std::vector<std::string>& items) {
  tt::Value::List list(items.begin(), items.end());
  return list;
}

// Name, Usage and Hidden are readable as fields. FlagString is passed as the record's text, which
// {{.}} in the templates prints.
tt::Value FlagRecord(const Flag& flag) {
  return tt::Value::Record(
      {{"Name", FlagName(flag)}, {"Usage", FlagUsage(flag)}, {"Hidden", FlagHidden(flag)}}, FlagString(flag));
}

tt::Value Flags(const std::vector<Flag>& flags) {
  tt::Value::List list;
  for (const auto& f : flags) list.push_back(FlagRecord(f));
  return list;
}

tt::Value CommandRecord(const Command& c) {
  return tt::Value::Record({
      {"Name", c.Name},
      {"Aliases", Strings(c.Aliases)},
      {"Names", Strings(c.Names())},
      {"HelpName", c.HelpName},
      {"Usage", c.Usage},
      {"UsageText", c.UsageText},
      {"Description", c.Description},
      {"ArgsUsage", c.ArgsUsage},
      {"VisibleFlags", Flags(c.VisibleFlags())},
  });
}

tt::Value AppRecord(const App& app) {
  tt::Value::List commands;
  for (const auto& c : app.Commands) commands.push_back(CommandRecord(c));
  return tt::Value::Record({
      {"Name", app.Name},
      {"HelpName", app.HelpName.empty() ? app.Name : app.HelpName},
      {"Usage", app.Usage},
      {"UsageText", app.UsageText},
      {"ArgsUsage", app.ArgsUsage},
      {"Version", app.Version},
      {"HideVersion", app.HideVersion},
      {"Description", app.Description},
      {"Authors", tt::Value::List{}},
      {"Copyright", app.Copyright},
      {"Commands", commands},
      // Commands are never hidden here, so every command is visible.
      {"VisibleCommands", commands},
      {"VisibleFlags", Flags({HelpFlag()})},
  });
}

}  // namespace

void DefaultHelpPrinter(std::ostream& out, const std::string& templ, const HelpData& data) {
  // HelpData holds either a pointer to the app or a command by value, and the record is built to
  // match.
  tt::Value record = std::holds_alternative<const App*>(data) ? AppRecord(*std::get<const App*>(data))
                                                              : CommandRecord(std::get<Command>(data));
  std::string text;
  try {
    text = tt::Render("help", templ, record);
  } catch (const std::runtime_error&) {
    return;
  }
  // Tab-separated columns from the rendered text are aligned before writing.
  out << support::tabwriter::Align(text, {1, 8, 2, ' '});
}

}  // namespace quarn::cli
