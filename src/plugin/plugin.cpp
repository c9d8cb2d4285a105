/*
 * Dispatch sets up tracing and the run's context, and turns each registered command into a
 * command-line command whose action runs Setup, then Run. It then hands the host's arguments to
 * the command-line app. Help output passes through a wrapping printer that can show a type
 * variant's help and localizes the printed text. An ordinary error is reported on the command's
 * terminal and ends the process with 1; aborts reach QUARNPlugin::Run, which exits with the status
 * their text reads as.
 */
#include "plugin/plugin.hpp"

#include <fmt/format.h>

#include <charconv>
#include <iostream>
#include <sstream>

#include "plugin/command/cli/app.hpp"
#include "plugin/command/command.hpp"
#include "plugin/commands/registry.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/context/context.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/abort.hpp"
#include "sdk/skyvar/env.hpp"
#include "sdk/skyvar/terminal/ui.hpp"
#include "sdk/skyvar/trace/trace.hpp"

namespace quarn::plugin {
namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that itself contains `from` is
  // not replaced again. For example, replacing ")" by a text that ends in ")" finishes instead of
  // looping.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The variant named by the first "-t" or "--type" of the run's arguments.
std::string VariantArgument(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i)
    if (args[i] == "-t" || args[i] == "--type") return i + 1 < args.size() ? args[i + 1] : "";
  return "";
}

// Runs one command: its setup, then its run; a failure is reported on the
// command's terminal and ends the process.
void RunAction(command::Command& command, context::QuarnContext& run, cli::Context& c) {
  try {
    command.Setup(run);
    command.Run(c);
  } catch (const sdk::Abort&) {
    throw;
  } catch (const std::exception& e) {
    command.Ui().Failed(std::string_view(e.what()));
    command::Exit(1);
  }
}

void Dispatch(sdk::plugin::PluginContext& pc, const std::vector<std::string>& args) {
  // The trace environment variable wins over the host's trace setting.
  std::string trace = sdk::skyvar::EnvTrace.Get();
  if (trace.empty()) trace = pc.Trace();
  sdk::trace::SetLogger(sdk::trace::NewLogger(trace));

  auto run = context::NewContext(pc, args);

  cli::App app;
  app.Name = fmt::format("{} quarn", pc.CLIName());
  app.HelpName = cli::ProgramName();
  app.Version = PLUGIN_VERSION;
  app.HideVersion = true;
  app.Usage = i18n::T("Plug-in for the Orvane Quarnline.");
  app.HelpPrinter = WrapHelpPrinter(app.HelpPrinter, pc.CLIName(), args, commands::HelpVariants());
  for (const auto& command : command::Commands) {
    cli::Command c = command->GetMetadata().ToCliCommand();
    // Each action refers to the registered command and to the context by reference. Both must
    // outlive app.Run below, which they do within this call.
    c.Action = [&command = *command, &run = *run](cli::Context& parsed) { RunAction(command, run, parsed); };
    app.Commands.push_back(std::move(c));
  }

  // The first element holds the host's name and namespace as a single element in the position the
  // app reads as the program name; the host's arguments follow it.
  std::vector<std::string> line{fmt::format("{} {}", pc.CLIName(), pc.CommandNamespace())};
  line.insert(line.end(), args.begin(), args.end());
  if (int status = app.Run(line); status != 0) command::Exit(status);
}

}  // namespace

cli::HelpPrinterFunc WrapHelpPrinter(cli::HelpPrinterFunc kept, std::string cliName,
                                     std::vector<std::string> args, const commands::AlterMap& variants) {
  // `variants` is captured by reference, so the map must outlive the returned printer.
  return [kept = std::move(kept), cliName = std::move(cliName), args = std::move(args), &variants](
             std::ostream& out, const std::string& templ, const cli::HelpData& data) {
    cli::HelpData shown = data;
    if (const auto* command = std::get_if<cli::Command>(&data)) {
      for (const auto& flag : command->Flags) {
        if (cli::FlagName(flag) != constant::FLAG_TYPE_NAME) continue;
        std::string variant = VariantArgument(args);
        // Only the first flag named as the type flag is looked at. Without a variant value in the
        // arguments, the command's own help is printed.
        if (!variant.empty()) shown = commands::HelpAlter(variants, *command, variant);
        break;
      }
    }
    std::ostringstream buffer;
    kept(buffer, templ, shown);
    std::string text = ReplaceAll(buffer.str(), "${COMMAND_NAME}", cliName);
    // The default note is rewritten before the ")" pass, so its closing parenthesis is translated
    // in the next step like every other ")" in the text.
    text = ReplaceAll(text,
                      "(default: ", i18n::T("(") + i18n::T("default") + constant::Translated().SYMBOL_COLON);
    text = ReplaceAll(text, ")", i18n::T(")"));
    out << text;
  };
}

std::vector<sdk::plugin::Flag> convertToPluginFlags(const std::vector<cli::Flag>& flags) {
  std::vector<sdk::plugin::Flag> converted;
  for (const auto& flag : flags)
    converted.push_back(sdk::plugin::Flag{.Name = cli::FlagName(flag), .Description = cli::FlagUsage(flag)});
  return converted;
}

std::optional<int> AbortStatus(const std::string& value) {
  std::string_view digits = value;
  bool negative = false;
  // The sign is taken off by hand and only digits are let through, so from_chars sees plain
  // digits. "0x10", " 3" and "1.0" give none, and a value too large for long long gives none
  // through the errc check.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  long long status = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), status).ec != std::errc())
    return std::nullopt;
  return static_cast<int>(negative ? -status : status);
}

sdk::plugin::PluginMetadata QUARNPlugin::GetMetadata() {
  std::vector<sdk::plugin::Command> commands;
  for (const auto& command : command::Commands) {
    auto m = command->GetMetadata();
    commands.push_back(sdk::plugin::Command{
        .Namespace = m.Namespace,
        .Name = m.Name,
        .Description = m.Description,
        .Usage = m.GetUsage(),
        .Flags = convertToPluginFlags(m.Flags),
    });
  }
  return sdk::plugin::PluginMetadata{
      .Name = Name(),
      .Version = {PLUGIN_MAJOR, PLUGIN_MINOR, PLUGIN_BUILD},
      .MinCliVersion = {0, 6, 5},
      .Namespaces = std::vector<sdk::plugin::Namespace>{{
          .Name = constant::QUARN_NAMESPACE,
          .Description = i18n::T("Plug-in for the Orvane Quarnline."),
      }},
      .Commands = std::move(commands),
  };
}

std::string QUARNPlugin::Name() {
  return "quarnline";
}

void QUARNPlugin::Run(sdk::plugin::PluginContext& context, const std::vector<std::string>& args) {
  try {
    Dispatch(context, args);
  } catch (const std::exception& e) {
    // The last resort: an abort (or anything else that escaped) ends the run here.
    if (auto status = AbortStatus(e.what())) command::Exit(*status);
    std::cout << e.what() << '\n';
    command::Exit(1);
  }
  // The logger is closed only if it can be, and only after a dispatch that returned; a failure to
  // close is ignored.
  if (auto closer = std::dynamic_pointer_cast<sdk::trace::Closer>(sdk::trace::Logger())) {
    try {
      closer->Close();
    } catch (const std::exception&) {
      // Nothing is left to tell the user at this point.
    }
  }
}

}  // namespace quarn::plugin
