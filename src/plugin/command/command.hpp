#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plugin/command/cli/app.hpp"

namespace sdk::terminal {
class UI;
}
namespace quarn::context {
class QuarnContext;
}

// The command interface, the metadata a command describes itself with, and
// the registry of all commands.
//
// How to add a command
// --------------------
// 1. One source file per command in src/plugin/commands/<package>/, named
//    after the command (dns_record_create.{hpp,cpp}), namespace
//    quarn::<package>. The command is a class deriving from
//    command::BaseCommand (base.hpp) with fields for its own options:
//
//      class dnsRecordCreate : public command::BaseCommand {
//       public:
//        std::string_view CommandName() const override;
//        command::CommandMetadata GetMetadata() override;
//        void Run(cli::Context& c) override;
//      };
//
// 2. CommandName gives the name alone (a run builds the metadata of the
//    command it runs only); GetMetadata builds the record anew on every call
//    (the flags point at this object's fields) and takes the name from it:
//
//      std::string_view dnsRecordCreate::CommandName() const { return "dns-record-create"; }
//
//      auto flags = GetCommonInputsOptions(GetJsonDesc(models::DnsRecord{}, T("...")));
//      flags.push_back(cli::IntFlag{.Name = "page", .Usage = T("..."), .Value = 1, .Destination = &page});
//      return {.Namespace = constant::QUARN_NAMESPACE, .Name = std::string(CommandName()),
//              .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN, .Description = T("..."),
//              .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_OPTIONS},
//              .Flags = flags};
//
// 3. Run reads top to bottom like the steps it performs. Every failure is an
//    exception (usage errors are errors::InvalidUsageError) that the
//    dispatcher reports with "FAILED" and exit status 1; only a command whose
//    Part says it ends the process itself calls command::Exit.
//
//      ParseOptionsInstanceAndOutput();      // instance, endpoint, then --output
//      auto zone = GetDomainID(c);           // positional arguments
//      Say(T("Getting ... '{{.Domain}}' ...", {{"Domain", sdk::terminal::EntityNameColor(zone)}}));
//      auto answer = Client->DnsRecordShow(GetCrn(), zone, id);
//      Ok();
//      Show(answer.Result);                  // table, or JSON with --output JSON
//
// 4. Register: the package has `void Register();` (in <package>.hpp) that
//    appends one object per command, in its Part's order, with
//    command::Commands.push_back(std::make_unique<...>()); call it at the
//    package's place in commands::RegisterCommands
//    (src/plugin/commands/registry.cpp).
// 5. Catalog: every id passed to i18n::T goes into
//    src/plugin/i18n/resources/en_US/<package>.json; ids with {{.Fields}}
//    into the fragment of that name in all ten locale directories (English
//    text until translated); catalog_consistency_test checks this.
// 6. Tests: unit tests beside the code for logic that stands alone; end to
//    end in tests/e2e/<package>_test.cpp: the real binary against the fake
//    service (tests/support/e2e_fixture.hpp, with ORVANECLOUD_CLI set as the
//    host sets it; see tests/e2e/core_test.cpp), checking output, exit
//    status, the cache file and the requests the service received.
namespace quarn::command {

/// The explanation of the positional arguments: none, a text, or lines.
using ArgsUsageValue = std::variant<std::monostate, std::string, std::vector<std::string>>;

/// The argument pattern after the command name: none, a text, the pieces of
/// one line, or the pieces of several lines.
using UsageValue = std::variant<std::monostate, std::string, std::vector<std::string>,
                                std::vector<std::vector<std::string>>>;

/// The usage lines of a command: one per pattern of `usage`, each
/// "${COMMAND_NAME} <namespace> <name> <pattern>", joined with a newline, a
/// tab and a blank.
std::string UsageLines(std::string_view ns, std::string_view name, const UsageValue& usage);

/// What a command tells about itself.
struct CommandMetadata {
  /// Always constant::QUARN_NAMESPACE.
  std::string Namespace{};
  /// The name the user types.
  std::string Name{};
  ArgsUsageValue ArgsUsage{};
  /// The one-line description, already translated.
  std::string Description{};
  UsageValue Usage{};
  /// The options, each bound to a field of the command object.
  std::vector<cli::Flag> Flags{};
  /// Built from a second-model command: Usage is the whole usage text.
  bool SecondModel = false;

  /// The usage text: one line per usage pattern, each "${COMMAND_NAME}
  /// <namespace> <name> <pattern>", then the ARGUMENTS section when there is
  /// an arguments explanation. "${COMMAND_NAME}" stays for the help printer.
  std::string GetUsage() const;

  /// The framework command of this record (name, one-line usage, usage text,
  /// options; no action).
  cli::Command ToCliCommand() const;
};

/// One variant of a command that takes "-t, --type".
struct Type {
  /// Help lines listed under the variant's name in the option's usage text.
  std::vector<std::string> Description{};
  /// The command's metadata in this variant, for the variant's help page.
  CommandMetadata MetaData{};

  cli::Command ToCliCommand() const;
};

/// Variant value -> variant.
using TypeTable = std::map<std::string, Type>;

/// A command of the namespace.
class Command {
 public:
  virtual ~Command() = default;
  /// The name the user types: the Name of GetMetadata, which takes it from
  /// here. Cheap, so a run finds its command without building any metadata.
  virtual std::string_view CommandName() const = 0;
  /// The command's metadata, built anew on each call.
  virtual CommandMetadata GetMetadata() = 0;
  /// Runs the command on its parsed command line; throws on failure.
  virtual void Run(cli::Context& c) = 0;
  /// Takes the run's shared objects; called by the dispatcher before Run.
  virtual void Setup(context::QuarnContext& run) = 0;
  /// The terminal a failure of the command is reported on.
  virtual sdk::terminal::UI& Ui() = 0;
};

/// Every command in registration order: the order of the host's metadata and
/// of the application help. Filled once at start-up, only read afterwards.
extern std::vector<std::unique_ptr<Command>> Commands;

/// Ends the process at once with `status`, after flushing what was written.
/// For the run's own endings (the dispatcher's failure report, exit statuses
/// the framework settles) and the few commands that report a failure
/// themselves; every other failure is thrown to the dispatcher.
[[noreturn]] void Exit(int status);

/// The option "-i, --instance" bound to `destination`.
cli::Flag FlagInstance(std::string& destination);

/// The option "--output" bound to `destination`.
cli::Flag FlagOutput(std::string& destination);

/// The option "-t, --type" of a command with variants: `usage` as the key of
/// the valid-values sentence over the table's keys, then each variant's name
/// and help lines.
cli::Flag FlagType(const std::string& usage, const TypeTable& types, std::string& destination);

}  // namespace quarn::command
