#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plugin/command/cli/flag.hpp"

// The command-line framework: an application of named commands, each with its
// options bound to fields and an action, and help printed from replaceable
// templates. Option parsing is CLI11's; this layer gives it the conventions
// the commands are written against:
//
// - one or two dashes before any option name ("-instance", "--i"), values
//   after a blank or "=", values that start with a dash ("--count -1");
// - options and positional arguments in any order; "--" ends the options;
// - every command has "-h, --help"; the application has it too;
// - no arguments, or "-h" alone, print the application help; a first argument
//   that names no command prints "No help topic for '<name>'" on the error
//   stream and ends the run with status 3;
// - a command line the parser rejects (an unknown option, an option without
//   its value, a value not of the option's kind) prints the usage error that
//   says so, a blank line and the command's help, and ends the run with
//   status 1.
namespace quarn::cli {

class App;
class Context;

/// A failure that ends the run with its own exit status; the application
/// prints its text on the error stream.
class ExitError : public std::runtime_error {
 public:
  ExitError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

/// A command of the application.
struct Command {
  std::string Name{};
  std::vector<std::string> Aliases{};
  /// The one-line description shown in command lists.
  std::string Usage{};
  /// The usage text; when empty the help builds one from HelpName and ArgsUsage.
  std::string UsageText{};
  /// A longer description; help templates may show it.
  std::string Description{};
  std::string ArgsUsage{};
  /// The name the help shows; the application sets "<program> <Name>" when empty.
  std::string HelpName{};
  std::vector<Flag> Flags{};
  /// Runs the command; an exception is the command's failure.
  std::function<void(Context&)> Action{};

  bool HasName(std::string_view name) const;
  /// Name followed by the aliases.
  std::vector<std::string> Names() const;
  std::vector<Flag> VisibleFlags() const;
};

/// What a help template renders: the application or one command.
using HelpData = std::variant<const App*, Command>;

/// Renders `templ` with `data` onto `out`.
using HelpPrinterFunc =
    std::function<void(std::ostream& out, const std::string& templ, const HelpData& data)>;

/// The help printer of the framework: the template rendered with the data,
/// then its tab-separated cells aligned (minimum width 1, tab width 8, padding
/// 2, blanks). A template that cannot be rendered prints nothing.
void DefaultHelpPrinter(std::ostream& out, const std::string& templ, const HelpData& data);

// The templates every application's help uses. Start-up may replace them
// before any application runs; they are only read afterwards.
/// The application help: name, usage, the command list.
extern std::string AppHelpTemplate;
/// The help of one command.
extern std::string CommandHelpTemplate;
/// The help for an empty command name: the application as a command group.
extern std::string SubcommandHelpTemplate;

/// The "-h, --help" flag every command and the application have.
const Flag& HelpFlag();

/// The base name of the running program, as help names show it.
std::string ProgramName();

/// The application.
class App {
 public:
  std::string Name{};
  /// The program name used in help; Name when empty.
  std::string HelpName{};
  /// The one-line description.
  std::string Usage{};
  std::string UsageText{};
  std::string ArgsUsage{};
  std::string Version{};
  bool HideVersion = false;
  std::string Description{};
  std::string Copyright{};
  /// The commands. With a CommandSource it holds those built so far: the
  /// source adds to it, even while help is shown, hence mutable.
  mutable std::vector<Command> Commands{};
  /// For an application that builds its commands on demand: called with a
  /// name before that name is looked up, to add the command of that name (if
  /// there is one and it is not in Commands yet); called with an empty name
  /// before anything that lists every command, to complete Commands in
  /// their order. Unset, Commands is all there is.
  std::function<void(std::vector<Command>& commands, std::string_view name)> CommandSource{};
  /// Help and usage errors go here; nullptr is standard output.
  std::ostream* Writer = nullptr;
  /// The "No help topic" message goes here; nullptr is standard error.
  std::ostream* ErrWriter = nullptr;
  HelpPrinterFunc HelpPrinter = DefaultHelpPrinter;

  /// Runs the command line `arguments` (a program name first, then the
  /// command name and its arguments). Returns the exit status of the cases the
  /// framework settles itself: 0 after help or a command's action, 1 for a
  /// rejected command line, 3 for an unknown command. Exceptions from an
  /// action pass through unchanged.
  int Run(const std::vector<std::string>& arguments);

  /// The command with this name or alias; nullptr when none.
  const Command* FindCommand(std::string_view name) const;

  /// Prints the application help.
  void ShowAppHelp() const;

  /// Prints the help of the command `name` (the sub-command help when `name`
  /// is empty); throws ExitError("No help topic for '<name>'", 3) when no
  /// command has that name.
  void ShowCommandHelp(std::string_view name) const;

  std::ostream& Out() const;
  std::ostream& Err() const;

 private:
  int RunCommand(const Command& command, const std::vector<std::string>& args);
  /// Asks the CommandSource for `name` (every command when empty), then names
  /// the help of the commands it added.
  void Load(std::string_view name) const;
  /// FindCommand after loading that name; every command is loaded before
  /// the answer is none.
  const Command* Lookup(std::string_view name) const;

  /// Whether the source has completed Commands.
  mutable bool complete_ = false;
};

/// One parsed command line: the option values and the positional arguments.
class Context {
 public:
  Context(const App& app, const Command* command);

  /// Parses `args` for `flags`: options are stored, and written to the
  /// flags' destinations; the rest are the positional arguments. Numbers are
  /// read with command::WholeOptionValue and RealOptionValue, every value of
  /// a repeated option (the last one counts). Throws errors::InvalidUsageError
  /// naming the option when the line is rejected; then no destination is written.
  void Parse(const std::vector<Flag>& flags, const std::vector<std::string>& args);

  const App& GetApp() const { return app_; }
  /// The command being run; nullptr at the application level.
  const Command* GetCommand() const { return command_; }

  /// The positional arguments, in order.
  const std::vector<std::string>& Args() const { return args_; }
  std::size_t NArg() const { return args_.size(); }

  /// Whether the option with this name was on the command line.
  bool IsSet(std::string_view name) const;
  /// The value of the number option with this name as it was typed (the
  /// last one given), for messages that quote it; empty when not given.
  std::string Typed(std::string_view name) const;

  // The value of the option with this name (its default when not given; the
  // kind's zero value when there is no such option of that kind).
  std::string String(std::string_view name) const;
  bool Bool(std::string_view name) const;
  std::int64_t Int(std::string_view name) const;
  double Float64(std::string_view name) const;
  std::vector<std::string> StringSlice(std::string_view name) const;

 private:
  using Value = std::variant<std::string, bool, std::int64_t, double, std::vector<std::string>>;
  struct Slot {
    std::vector<std::string> names;
    Value value;
    bool set = false;
    std::string typed{};
  };
  const Slot* Find(std::string_view name) const;
  template <class T>
  T Get(std::string_view name) const;

  const App& app_;
  const Command* command_;
  std::vector<Slot> slots_;
  std::vector<std::string> args_;
};

}  // namespace quarn::cli
