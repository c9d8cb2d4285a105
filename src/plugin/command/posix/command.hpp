#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plugin/errors/errors.hpp"
#include "support/texttemplate.hpp"

// The second, POSIX-style command model: a command with a name, a one-line
// and a long description, its own options (long names typed with two dashes,
// one-letter short names with one, hidden options, typed values bound to
// fields), a check of its positional arguments, pre-run and run steps, and
// help and usage printed from replaceable templates.
//
// Command lines read the POSIX way:
//   --name value, --name=value        a long option and its value, which may
//                                     begin with a dash ("--count -1")
//   -n value, -nvalue, -n=value       a short option
//   -abc                              short boolean options grouped; the
//                                     first one taking a value ends the group
//   --flag, --flag=false              boolean options
//   --                                ends the options; the rest are arguments
// Options and positional arguments mix in any order; a repeated option keeps
// its last value (a list option gathers every value, each split at commas).
// Numbers are read as command::WholeOptionValue and RealOptionValue read them,
// every value of a repeated option.
// "-h, --help" prints the help unless the command defines an option of that
// name. CLI11 sorts the line into options and values.
//
//   posix::Command cmd;
//   cmd.Use = "domains";
//   cmd.Short = T("List domains for a given service instance.");
//   cmd.Flags().SortFlags = false;
//   cmd.Flags().Int("page", "", &page, 1, T("Page number of paginated results."));
//   cmd.Args = [](const std::vector<std::string>& args) { ... throw when wrong ... };
//   cmd.Run = [&] { ... };
//   cmd.SetArgs({"--page", "2"});
//   cmd.Execute();   // throws what a step threw
namespace quarn::posix {

/// The kind of value an option takes.
enum class ValueKind { kString, kBool, kInt, kFloat64, kStringSlice };

/// One option of a command.
struct Flag {
  /// The long name, typed after two dashes.
  std::string Name;
  /// One character typed after one dash, or empty.
  std::string Shorthand;
  std::string Usage;
  /// Left out of the help's option list; still parsed.
  bool Hidden = false;
  ValueKind Kind = ValueKind::kString;
  /// The default as the help notes it ("" for the kind's zero value).
  std::string DefValue;
  std::variant<std::string*, bool*, std::int64_t*, double*, std::vector<std::string>*> Destination;

  /// The name of the value in the help: "string", "int", "float64",
  /// "strings"; "" for a boolean.
  std::string_view TypeName() const;
};

/// The options of a command. Defining an option writes its default to the
/// bound field at once.
class FlagSet {
 public:
  /// Whether the listing is sorted by long name; otherwise it is in the order of definition.
  bool SortFlags = true;

  Flag& String(std::string name, std::string shorthand, std::string* destination, std::string value,
               std::string usage);
  Flag& Bool(std::string name, std::string shorthand, bool* destination, bool value, std::string usage);
  /// A whole number, written in decimal, within 64 bits.
  Flag& Int(std::string name, std::string shorthand, std::int64_t* destination, std::int64_t value,
            std::string usage);
  /// A finite floating-point number, written in decimal.
  Flag& Float64(std::string name, std::string shorthand, double* destination, double value,
                std::string usage);
  Flag& StringSlice(std::string name, std::string shorthand, std::vector<std::string>* destination,
                    std::vector<std::string> value, std::string usage);

  /// Marks the option hidden; false when there is no option of that name.
  bool MarkHidden(std::string_view name);

  /// The option of that long name, or nullptr.
  const Flag* Lookup(std::string_view name) const;
  /// The option of that short name, or nullptr.
  const Flag* ShorthandLookup(std::string_view shorthand) const;

  /// Every option, hidden ones included, in listing order.
  std::vector<const Flag*> Listing() const;
  /// Whether any option is not hidden.
  bool HasAvailableFlags() const;

  /// The help's option list: one line per visible option in listing order,
  /// "  -i, --instance string" (or "      --page int"), the usage texts lined
  /// up in one column after the longest, each followed by " (default X)"
  /// when the default is not the zero value (texts quoted). A usage of
  /// several lines continues in the usage column.
  std::string FlagUsages() const;

 private:
  Flag& Add(Flag flag);

  std::deque<Flag> flags_;
};

/// The command line cannot be read for the command's options: an unknown
/// option, an option without its value or a value not of its kind. A usage
/// error in the words the first command model uses (command/option_value.hpp).
class FlagError : public errors::InvalidUsageError {
 public:
  explicit FlagError(const errors::InvalidUsageError& e) : errors::InvalidUsageError(e.Message()) {}
};

/// A command of the second model.
class Command {
 public:
  /// The name, then optionally a description of the arguments; Name() is the first word.
  std::string Use;
  /// The one-line description.
  std::string Short;
  /// The long text; help shows it before the usage.
  std::string Long;
  /// Checks the positional arguments before the steps run; throws when they are wrong.
  std::function<void(const std::vector<std::string>&)> Args;
  /// Runs after the argument check, before Run.
  std::function<void()> PreRun;
  /// The command's work; a command without it is not runnable.
  std::function<void()> Run;
  /// Leaves the "Error: ..." line of a failure out.
  bool SilenceErrors = false;
  /// Leaves the usage printed after a failure out.
  bool SilenceUsage = false;

  /// Renders a help or usage text for the command.
  using TextFunc = std::function<std::string(const Command&)>;

  Command();

  /// The first word of Use.
  std::string Name() const;
  /// The name as the help shows it; the command has no parent, so its name.
  std::string CommandPath() const { return Name(); }
  bool Runnable() const { return static_cast<bool>(Run); }

  FlagSet& Flags() { return flags_; }
  const FlagSet& Flags() const { return flags_; }

  /// The arguments Execute parses (without the command's name).
  void SetArgs(std::vector<std::string> args) { args_ = std::move(args); }

  /// Where help goes; nullptr is standard output.
  void SetOut(std::ostream* out) { out_ = out; }
  /// Where errors and usage go; nullptr is standard error.
  void SetErr(std::ostream* err) { err_ = err; }
  std::ostream& OutOrStdout() const;
  std::ostream& ErrOrStderr() const;

  void SetHelpTemplate(std::string text) { helpTemplate_ = std::move(text); }
  void SetUsageTemplate(std::string text) { usageTemplate_ = std::move(text); }
  const std::string& HelpTemplate() const { return helpTemplate_; }
  const std::string& UsageTemplate() const { return usageTemplate_; }
  /// Replaces how the help text is made (by default: the help template rendered).
  void SetHelpFunc(TextFunc f) { helpFunc_ = std::move(f); }
  /// Replaces how the usage text is made (by default: the usage template rendered).
  void SetUsageFunc(TextFunc f) { usageFunc_ = std::move(f); }

  /// The usage text.
  std::string UsageString() const;
  /// Writes the usage text to the error output.
  void Usage() const;
  /// The help text.
  std::string HelpString() const;
  /// Writes the help text to the standard output.
  void Help() const;

  /// What the templates read: Name, Use, Short, Long, CommandPath, Runnable,
  /// HasSubCommands, HasAvailableSubCommands (both false: no sub-commands),
  /// HasAvailableLocalFlags, LocalFlags.FlagUsages and, with `withUsage`,
  /// UsageString.
  support::texttemplate::Value TemplateData(bool withUsage) const;

  /// Parses the arguments into the options' fields, then runs the argument
  /// check, PreRun and Run; help asked for on the command line is printed
  /// instead. A failure is written to the error output (unless silenced),
  /// followed by the usage (unless silenced), and thrown again.
  void Execute();

  /// The positional arguments of the last Execute.
  const std::vector<std::string>& Arguments() const { return positionals_; }

 private:
  // Reads args_ into the fields and positionals_; true when help was asked for.
  bool Parse();

  FlagSet flags_;
  std::vector<std::string> args_;
  std::vector<std::string> positionals_;
  std::ostream* out_ = nullptr;
  std::ostream* err_ = nullptr;
  std::string helpTemplate_;
  std::string usageTemplate_;
  TextFunc helpFunc_;
  TextFunc usageFunc_;
};

}  // namespace quarn::posix
