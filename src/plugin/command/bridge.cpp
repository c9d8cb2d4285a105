// The bridge between the second, POSIX-style command model and the command
// framework: metadata and options converted for the host and the framework,
// and the run handed back to the second model on the plug-in's own arguments.
#include <fmt/format.h>

#include <charconv>
#include <cstdint>

#include "plugin/command/base.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/abort.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/join.hpp"
#include "support/overloaded.hpp"
#include "support/tabwriter.hpp"
#include "support/texttemplate.hpp"

namespace quarn::command {
namespace {

using i18n::T;
using support::Join;
using support::Overloaded;

// Resumes each search just past the inserted text, so a replacement that contains from is not
// rewritten again: ("a\nb", "\n", "\n\t") gives "a\n\tb" and stops.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Long, or Short when Long is empty, trimmed and followed by a blank line; then the usage text,
// but only for a command that can run or has sub-commands.
const char kHelpTemplate[] =
    "{{with (or .Long .Short)}}{{. | trimTrailingWhitespaces}}\n\n{{end}}"
    "{{if or .Runnable .HasSubCommands}}{{.UsageString}}{{end}}";

// Built on each call because the labels and the colon go through T; Finish's alignment turns the
// tab after each label line into the three leading blanks the tests expect.
std::string UsageTemplate() {
  const std::string colon = T(": ");
  return T("NAME") + colon + "\n\t {{.Name}} - {{.Short}}\n\n" + T("USAGE") + colon +
         "\n\t {{if .Runnable}}{{.Long}}{{end}}"
         "{{if .HasAvailableSubCommands}}\n  {{.CommandPath}} [command]{{end}}"
         "{{if .HasAvailableLocalFlags}}\n\n" +
         T("OPTIONS") + colon + "\n{{.LocalFlags.FlagUsages | trimTrailingWhitespaces}}{{end}}\n";
}

// A help or usage text as the user reads it: columns aligned, the host's
// command name in place of the placeholder.
std::string Finish(const std::string& rendered, const std::string& cliName) {
  // Placeholders are replaced after alignment, so column widths are measured on "${COMMAND_NAME}"
  // and not on the host's name.
  support::tabwriter::Options options{.min_width = 1, .tab_width = 8, .padding = 2, .pad_char = ' '};
  return ReplaceAll(support::tabwriter::Align(rendered, options), "${COMMAND_NAME}", cliName);
}

}  // namespace

// The usage lines for the plug-in's namespace, Name and Usage, then an ARGUMENTS section only when
// ArgsUsage holds a text or a list; a list {"A is one.", "B is two."} becomes "A is one.\n\tB is
// two.".
std::string BaseCommand::Long() const {
  std::string usage = UsageLines(constant::QUARN_NAMESPACE, Name, Usage);
  if (std::holds_alternative<std::monostate>(ArgsUsage)) return usage;
  std::string arguments =
      std::visit(Overloaded{
                     [](std::monostate) { return std::string(); },
                     [](const std::string& text) { return text; },
                     [](const std::vector<std::string>& lines) { return Join(lines, "\n\t"); },
                 },
                 ArgsUsage);
  const auto& tables = constant::Translated();
  return fmt::format("{}\n\n{}{}\n\t {}", usage, tables.ARGUMENTS, tables.SYMBOL_COLON, arguments);
}

// ("Per page.", 5, 20) gives "Per page. Min: 5. Max: 20.".
std::string BaseCommand::FlagUsage(const std::string& usage, int min, int max) const {
  return fmt::format("{} {} {}", usage, T("Min: {{.Min}}.", {{"Min", min}}),
                     T("Max: {{.Max}}.", {{"Max", max}}));
}

// A check for commands that take no positional arguments: any argument fails, and all of them are
// named, joined by blanks, in one usage error.
std::function<void(const std::vector<std::string>&)> BaseCommand::None() const {
  return [](const std::vector<std::string>& args) {
    if (!args.empty())
      throw errors::InvalidUsageError(
          T("Unknown argument: {{.Arguments}}", {{"Arguments", Join(args, " ")}}));
  };
}

// Passes only for exactly one argument: none raises InputMissing for ARGS_DOMAIN, two or more
// raise a usage error.
std::function<void(const std::vector<std::string>&)> BaseCommand::DomainID() const {
  return [](const std::vector<std::string>& args) {
    if (args.empty()) throw errors::InputMissing(constant::ARGS_DOMAIN);
    if (args.size() > 1) throw errors::InvalidUsageError(T("Too many inputs."));
  };
}

// The ${COMMAND_NAME} placeholder in this usage stays as it is until Finish replaces it when help
// is printed.
void BaseCommand::AddFlagInstance(posix::Command& cmd) {
  cmd.Flags().String(
      "instance", "i", &Instance, "",
      T("Instance name. If not set, the context instance specified by '{{.INSTANCESET}}' will be used.",
        {{"INSTANCESET", sdk::terminal::CommandColor("${COMMAND_NAME} quarn instance-set")}}));
}

// Both options below write Output, so "-o json" sets what "--output json" sets.
void BaseCommand::AddFlagOutput(posix::Command& cmd) {
  cmd.Flags().String("output", "", &Output, "", T("Specify output format, only JSON is supported now."));
  // "-o" was once the short form of --output; it still works but is no longer shown.
  cmd.Flags().String("deprecated-short-output", "o", &Output, "", "").Hidden = true;
}

std::vector<cli::Flag> BaseCommand::ToCliFlag(const posix::Command& cmd) const {
  std::vector<cli::Flag> flags;
  for (const posix::Flag* f : cmd.Flags().Listing()) {
    // A shorthand comes first, joined to the long name by a comma, as in "i,instance".
    std::string name = f->Shorthand.empty() ? f->Name : f->Shorthand + "," + f->Name;
    // Continuation lines are indented by a tab in the framework's help.
    std::string usage = ReplaceAll(f->Usage, "\n", "\n\t");
    // The defaults go along, so the help of either model shows the ones a run uses.
    switch (f->Kind) {
      case posix::ValueKind::kInt: {
        std::int64_t value = 0;
        // A default that is not a number leaves value at 0, since from_chars writes nothing when
        // it fails.
        std::from_chars(f->DefValue.data(), f->DefValue.data() + f->DefValue.size(), value);
        flags.push_back(cli::IntFlag{.Name = name, .Usage = usage, .Value = value, .Hidden = f->Hidden});
        break;
      }
      case posix::ValueKind::kBool:
        flags.push_back(cli::BoolFlag{.Name = name, .Usage = usage, .Hidden = f->Hidden});
        break;
      case posix::ValueKind::kString:
        flags.push_back(
            cli::StringFlag{.Name = name, .Usage = usage, .Value = f->DefValue, .Hidden = f->Hidden});
        break;
      case posix::ValueKind::kFloat64: {
        double value = 0;
        std::from_chars(f->DefValue.data(), f->DefValue.data() + f->DefValue.size(), value);
        flags.push_back(cli::Float64Flag{.Name = name, .Usage = usage, .Value = value, .Hidden = f->Hidden});
        break;
      }
      // List options have no framework kind and are left out of the metadata.
      case posix::ValueKind::kStringSlice:
        break;
    }
  }
  return flags;
}

// Description is the short text and Usage the long one, which for these commands is the text Long
// built.
CommandMetadata BaseCommand::GetMetadataFromSecondModel(const posix::Command& cmd) const {
  return CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = cmd.Name(),
      .Description = cmd.Short,
      .Usage = cmd.Long,
      .Flags = ToCliFlag(cmd),
      .SecondModel = true,
  };
}

// The framework's context goes unused; a status of 0 returns normally, any other is passed to
// Exit.
void BaseCommand::RunFromSecondModel(cli::Context&, posix::Command& cmd) {
  if (int status = ExecuteSecondModel(cmd); status != 0) Exit(status);
}

// Returns 0 when the run throws nothing and 1 after a failure has been reported through UI; an
// sdk::Abort passes through unreported.
int BaseCommand::ExecuteSecondModel(posix::Command& cmd) {
  // The second model reads the same arguments the framework saw, into the
  // fields its own options are bound to.
  cmd.SetArgs(Args.empty() ? Args : std::vector<std::string>(Args.begin() + 1, Args.end()));
  // Set before Execute, so help and the usage shown on errors use the localized templates and the
  // host's name.
  SetHelpFunc(cmd);
  try {
    cmd.Execute();
    return 0;
  } catch (const sdk::Abort&) {
    throw;
  } catch (const errors::InvalidUsageError& e) {
    UI->Failed(std::string_view(e.what()));
    UI->Say(cmd.UsageString());
  } catch (const std::exception& e) {
    UI->Failed(std::string_view(e.what()));
  }
  return 1;
}

void BaseCommand::SetHelpFunc(posix::Command& cmd) const {
  // Taken once and captured by value, so neither function refers back to this object.
  std::string cliName = CLIName();
  cmd.SetHelpTemplate(kHelpTemplate);
  cmd.SetUsageTemplate(UsageTemplate());
  cmd.SetUsageFunc([cliName](const posix::Command& c) {
    return Finish(
        support::texttemplate::Render(c.Name() + " usage", c.UsageTemplate(), c.TemplateData(false)),
        cliName);
  });
  cmd.SetHelpFunc([cliName](const posix::Command& c) {
    return Finish(support::texttemplate::Render(c.Name() + " help", c.HelpTemplate(), c.TemplateData(true)),
                  cliName);
  });
}

std::string BaseCommand::CLIName() const {
  return PC->CLIName();
}

}  // namespace quarn::command
