/*
 * Builds the help templates the CLI renders: application help, command help, subcommand help, and
 * a Markdown form of command help. The NAME, USAGE, COMMANDS and OPTIONS headings are translated
 * through T, and the other headings stay literal. The fields in double braces are left for the CLI
 * to fill when it renders the help. Setup installs the templates into the cli globals, picking the
 * Markdown command template when QV_GEN_DOC is set.
 */
#include "plugin/commands/help/templates.hpp"

#include "plugin/command/cli/app.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/env.hpp"

namespace quarn::help {
namespace {

using i18n::T;

// The colon after a heading, from the catalog like the heading.
std::string Colon() {
  // Each template calls this anew, so the colon follows the catalog in use when the template is
  // built.
  return T(": ");
}

}  // namespace

std::string AppHelpTemplate() {
  return T("NAME") + Colon() + "\n   {{.Name}}{{if .Usage}} - {{.Usage}}{{end}}\n\n" + T("USAGE") + Colon() +
         "\n   {{if .UsageText}}{{.UsageText}}{{else}}{{.HelpName}} {{if .VisibleFlags}}[global "
         "options]{{end}}{{if .Commands}} command [command options]{{end}} {{if "
         ".ArgsUsage}}{{.ArgsUsage}}{{else}}[arguments...]{{end}}{{end}}{{if .Version}}{{if not "
         ".HideVersion}}\n\nVERSION:\n   {{.Version}}{{end}}{{end}}{{if .Description}}\n\nDESCRIPTION:\n   "
         "{{.Description}}{{end}}{{if len .Authors}}\n\nAUTHOR{{with $length := len .Authors}}{{if ne 1 "
         "$length}}S{{end}}{{end}}:\n   {{range $index, $author := .Authors}}{{if $index}}\n   "
         "{{end}}{{$author}}{{end}}{{end}}{{if .VisibleCommands}}\n\n" +
         T("COMMANDS") + Colon() +
         "{{range .VisibleCommands}}\n     {{join .Names \", \"}}{{\"\\t\"}}{{.Usage}}{{end}}{{end}}"
         "{{if .VisibleFlags}}\n\nGLOBAL OPTIONS:{{range .VisibleFlags}}\n   {{.}}{{end}}{{end}}"
         "{{if .Copyright}}\n\nCOPYRIGHT:\n   {{.Copyright}}{{end}}\n";
}

std::string CommandHelpTemplate() {
  return T("NAME") + Colon() + "\n   {{.HelpName}} - {{.Usage}}\n\n" + T("USAGE") + Colon() +
         "\n   {{if .UsageText}}{{.UsageText}}{{else}}{{.HelpName}}{{if .VisibleFlags}} [command "
         "options]{{end}} {{if .ArgsUsage}}{{.ArgsUsage}}{{else}}[arguments...]{{end}}{{end}}{{if "
         ".VisibleFlags}}\n\n" +
         T("OPTIONS") + Colon() + "\n   {{range .VisibleFlags}}{{.}}\n   {{end}}{{end}}\n";
}

// Unlike the other templates, the commands heading here is translated with its colon included, as
// "COMMANDS:".
std::string SubcommandHelpTemplate() {
  // The sentence's field is itself a template field, so the sentence names the
  // application whatever the catalog holds for it.
  return T("NAME") + Colon() + "\n   {{.Name}} - {{.Usage}}\n" + T("USAGE") + Colon() +
         "\n   {{.Name}} command [arguments...] [command options]\n{{if .Commands}}\n" + T("COMMANDS:") +
         "\n   {{range .VisibleCommands}}{{.Name}}{{range .Aliases}}, {{.}}{{end}}{{\"\\t\"}} {{.Usage}}\n   "
         "{{end}}\n" +
         T("Enter '{{.CmdHelp}}' for more information about a command.",
           {{"CmdHelp", "{{.Name}} help [command]"}}) +
         "{{end}}\n\n";
}

// Renders command help as a Markdown documentation page. The flags become a definition list of
// name and usage, and the page ends on an open Examples heading. None of it is translated.
std::string DocHelpTemplate() {
  return "## skyvar NAMESPACE {{.Name}}\n"
         "{: #skyvar_NAMESPACE_{{.Name}}}\n"
         "{{.Description}}\n"
         "\n"
         "```\n"
         "{{.Usage}}\n"
         "```\n"
         "\n"
         "<strong>Prerequisites</strong>: None\n"
         "\n"
         "<strong>Command Options</strong>:\n"
         "<dl>{{range .VisibleFlags}}\n  <dt>{{.Name}}</dt>\n  <dd>{{.Usage}}</dd>{{end}}\n"
         "</dl>\n"
         "\n"
         "<strong>Examples</strong>:\n";
}

// The templates are built when Setup runs, so T uses whatever catalog is active at that moment,
// and help rendered later reads these globals.
void Setup() {
  cli::AppHelpTemplate = AppHelpTemplate();
  // With QV_GEN_DOC set, command help renders as documentation Markdown instead of terminal text.
  cli::CommandHelpTemplate = sdk::skyvar::HasEnv("QV_GEN_DOC") ? DocHelpTemplate() : CommandHelpTemplate();
  cli::SubcommandHelpTemplate = SubcommandHelpTemplate();
}

}  // namespace quarn::help
