#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugin/api/quarn_client.hpp"
#include "plugin/command/cli/app.hpp"
#include "plugin/command/command.hpp"
#include "plugin/command/posix/command.hpp"
#include "plugin/context/context.hpp"
#include "plugin/models/describer_old.hpp"
#include "plugin/models/storer.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/plugin/plugin_context.hpp"
#include "sdk/skyvar/crn/crn.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// The common base of every command: the run's shared objects, the shared
// options and their checks, instance resolution, positional arguments, and
// the output rules. A command's Run strings these steps together (see
// command.hpp for a whole command):
//
//   ParseCommonInputsOptions(true);   // instance + endpoint, --output, JSON input
//   auto [zone, id] = GetArgWithDomainID(constant::ARGS_DNS_RECORD, c);
//   Say(...);                          // silent with --output JSON
//   auto answer = Client->DnsRecordUpdate(GetCrn(), zone, id, JsonStr);
//   Ok();
//   Show(answer.Result);               // table view, or the record as JSON
//
// Every check throws its error for the dispatcher to report; usage errors are
// errors::InvalidUsageError.
namespace quarn::command {

class BaseCommand : public Command {
 public:
  /// Takes the run's terminal, plug-in context, instance context, client and arguments.
  void Setup(context::QuarnContext& run) override;
  /// The run's terminal.
  sdk::terminal::UI& Ui() override;

  /// The resolved instance's CRN in its colon form, as the client's operations take it.
  std::string GetCrn() const;

  // Options bound to this base's fields; all are text options without default.
  /// "-i, --instance" -> Instance.
  cli::Flag FlagInstance();
  /// "--output" -> Output.
  cli::Flag FlagOutput();
  /// "-t, --type" -> Type, with the variants of `types` in its usage.
  cli::Flag FlagType(const std::string& usage, const TypeTable& types);
  /// "-s, --json-str" -> JsonStr, with `usage` as its usage text.
  cli::Flag GenerateOptionJsonStr(const std::string& usage);
  /// "-j, --json-file" -> JsonFile.
  cli::Flag GenerateOptionJsonFile();
  /// json-str, json-file.
  std::vector<cli::Flag> GenerateOptionJson(const std::string& usage);
  /// instance.
  std::vector<cli::Flag> GetOptionInstance();
  /// instance, output.
  std::vector<cli::Flag> GetOptionsInstanceAndOutput();
  /// json-str, json-file, instance, output.
  std::vector<cli::Flag> GetCommonInputsOptions(const std::string& usage);

  /// Resolves the instance (Instance, else the context instance, whose name
  /// then goes into Instance), sets Crn and points the client at the
  /// instance's service endpoint.
  void SetCrn();
  /// SetCrn, then the output check: Output upper-cased; anything but "JSON"
  /// (or nothing) fails.
  void ParseOptionsInstanceAndOutput();
  /// ParseOptionsInstanceAndOutput, then the JSON input: required or not,
  /// never both options; a file's content, compacted, becomes JsonStr; one
  /// leading byte-order mark is dropped, and what follows must be one JSON
  /// value (nothing at all is refused as missing input).
  void ParseCommonInputsOptions(bool required);

  /// For a command that takes no positional argument: any is the usage error
  /// T("Too many inputs."), as more arguments than a command takes are elsewhere.
  void CheckNoArgs(const cli::Context& c) const;
  /// The one positional argument, the domain id.
  std::string GetDomainID(const cli::Context& c) const;
  /// The one positional argument `name`; an empty argument counts as missing.
  std::string GetOnlyArg(const std::string& name, const cli::Context& c) const;
  /// The domain id and the argument `name`, the only two positional arguments.
  std::pair<std::string, std::string> GetArgWithDomainID(const std::string& name,
                                                         const cli::Context& c) const;

  /// The record's table view, or with --output JSON its JSON.
  void Show(const models::Storer& record);
  /// `value` as JSON indented by four blanks, printed as it is.
  void FormattedOutput(const utils::Value& value);

  /// A progress line; nothing with --output JSON.
  template <typename... Values>
  void Say(std::string_view format, const Values&... values) {
    if (Output.empty()) UI->Say(format, values...);
  }
  /// A warning; nothing with --output JSON.
  template <typename... Values>
  void Warn(std::string_view format, const Values&... values) {
    if (Output.empty()) UI->Warn(format, values...);
  }
  /// "OK"; nothing with --output JSON.
  void Ok();
  /// Asks a yes/no question (no by default); yes without asking with
  /// --output JSON. Throws when the answer cannot be read.
  bool Prompt(const std::string& message);

  /// The usage text of "--json-str" from an old-style describer: `firstLine`,
  /// the required and the optional fields with their descriptions, and the sample.
  std::string GetJsonDesc(const models::DescriberOld& describer, const std::string& firstLine) const;

  // Bridge to the second, POSIX-style command model (bridge.cpp). A command
  // on that model builds a fresh posix::Command over a fresh object of its
  // own type in both GetMetadata and Run:
  //
  //   auto fresh = std::make_shared<Domains>();   // the options' fields
  //   fresh->Name = "domains";
  //   fresh->Usage = std::vector<std::string>{"[--instance INSTANCE_NAME]", "[--output FORMAT]"};
  //   posix::Command cmd;
  //   cmd.Use = fresh->Name;
  //   cmd.Long = fresh->Long();
  //   cmd.Args = fresh->None();
  //   cmd.Flags().SortFlags = false;
  //   cmd.Flags().Int("page", "", &fresh->page, 1, ...);
  //   fresh->AddFlagInstance(cmd);
  //   fresh->AddFlagOutput(cmd);
  //   cmd.PreRun = [fresh, run] { fresh->Setup(*run); fresh->ParseOptionsInstanceAndOutput(); };
  //   cmd.Run = [fresh] { ... };
  //
  // GetMetadata returns GetMetadataFromSecondModel(cmd); Run calls
  // RunFromSecondModel(c, cmd) on the registered object, which went through Setup.

  /// The usage text from Name, Usage and ArgsUsage, in the layout of
  /// CommandMetadata::GetUsage: the usage lines, then, when ArgsUsage holds
  /// anything (an empty text too), the ARGUMENTS section, its lines joined
  /// with a newline and a tab.
  std::string Long() const;
  /// `usage`, a blank, T("Min: {{.Min}}."), a blank and T("Max: {{.Max}}.").
  std::string FlagUsage(const std::string& usage, int min, int max) const;
  /// A positional-argument check that accepts none: any argument is the
  /// usage error T("Unknown argument: {{.Arguments}}") naming them all.
  std::function<void(const std::vector<std::string>&)> None() const;
  /// A positional-argument check that needs exactly the domain id.
  std::function<void(const std::vector<std::string>&)> DomainID() const;
  /// Adds "--instance" with the short name "i", bound to Instance.
  void AddFlagInstance(posix::Command& cmd);
  /// Adds "--output" and the hidden "-o" (long name
  /// "deprecated-short-output"), both bound to Output.
  void AddFlagOutput(posix::Command& cmd);
  /// The framework options of the command's options, in its listing order:
  /// named "short,long" (or the long name), usage lines continued after a
  /// tab, hidden as marked, without destination or default; list options are left out.
  std::vector<cli::Flag> ToCliFlag(const posix::Command& cmd) const;
  /// The metadata of a second-model command: its name, one-line
  /// description, long text as the whole usage, converted options.
  CommandMetadata GetMetadataFromSecondModel(const posix::Command& cmd) const;
  /// Runs the command on the plug-in's own arguments (Args without the
  /// command name), with localized help. A failure is reported here, a usage
  /// error followed by the command's usage text, and ends the process with
  /// status 1.
  void RunFromSecondModel(cli::Context& c, posix::Command& cmd);
  /// As RunFromSecondModel, returning the exit status instead of ending the process.
  int ExecuteSecondModel(posix::Command& cmd);
  /// Installs the localized help and usage templates, rendered through the
  /// column aligner with "${COMMAND_NAME}" replaced by CLIName().
  void SetHelpFunc(posix::Command& cmd) const;
  /// The host's command name.
  std::string CLIName() const;

  // The run's shared objects, set by Setup; the run owns them.
  sdk::terminal::UI* UI = nullptr;
  sdk::plugin::PluginContext* PC = nullptr;
  context::Context* CC = nullptr;
  api::QuarnClient* Client = nullptr;
  /// The plug-in's arguments, the command name first.
  std::vector<std::string> Args;
  context::QuarnContext* Context = nullptr;

  // Shared option values and what the checks make of them.
  std::string Instance;
  std::string JsonStr;
  std::string JsonFile;
  std::string Output;
  sdk::crn::CRN Crn;
  /// A destination some commands bind an option to.
  std::string Feature;
  /// The value of "-t, --type".
  std::string Type;

  // Second-model commands: the inputs of their usage text.
  std::string Name;
  ArgsUsageValue ArgsUsage;
  UsageValue Usage;
};

}  // namespace quarn::command
