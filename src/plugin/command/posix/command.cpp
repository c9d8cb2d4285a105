/*
 * Implements a small command model. FlagSet records each option with its kind, default and
 * destination pointer, and formats the help listing. Command parses its arguments, renders help
 * and usage from text templates, and runs its hooks. Parse first rewrites every known option into
 * a single long spelling and collects the positional arguments, then hands the rewritten line to
 * CLI11, which gets one option per flag. Numbers stay texts in that pass and are read afterwards
 * with the shared readers, so every option error surfaces as a FlagError. Execute calls Parse,
 * then Args, PreRun and Run, in that order.
 */
#include "plugin/command/posix/command.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

#include "plugin/command/option_value.hpp"
#include "support/join.hpp"

namespace quarn::posix {
namespace {

namespace tt = support::texttemplate;

// The usage shows the command path, then a Flags section only when at least one option is not
// hidden.
const char kDefaultUsageTemplate[] =
    "Usage:\n  {{.CommandPath}}{{if .HasAvailableLocalFlags}}\n\n"
    "Flags:\n{{.LocalFlags.FlagUsages | trimTrailingWhitespaces}}{{end}}\n";

// The help shows Long, or Short when Long is empty, trimmed and followed by a blank line, then the
// usage string when the command is runnable.
const char kDefaultHelpTemplate[] =
    "{{with (or .Long .Short)}}{{. | trimTrailingWhitespaces}}\n\n{{end}}"
    "{{if or .Runnable .HasSubCommands}}{{.UsageString}}{{end}}";

// The option's value in the one spelling the parser below is given: the long
// name with its value after "=", or, for an empty value, which "=" cannot
// carry, as the next argument.
void Canonical(const Flag& flag, const std::optional<std::string>& value, std::vector<std::string>& line) {
  std::string option = "--" + flag.Name;
  // valueOrNext supplies a value for every non-bool option, so only a bool arrives without one and
  // is written bare.
  if (!value) {
    line.push_back(option);
  } else if (value->empty() && flag.Kind != ValueKind::kBool) {
    line.push_back(option);
    line.push_back("");
  } else {
    line.push_back(option + "=" + *value);
  }
}

}  // namespace

std::string_view Flag::TypeName() const {
  switch (Kind) {
    case ValueKind::kString:
      return "string";
    case ValueKind::kBool:
      // A bool shows no type name in the help listing.
      return "";
    case ValueKind::kInt:
      return "int";
    case ValueKind::kFloat64:
      return "float64";
    case ValueKind::kStringSlice:
      return "strings";
  }
  return "";
}

Flag& FlagSet::Add(Flag flag) {
  // The flags live in a vector, so references from Add and pointers from Lookup stay valid only
  // until a later Add reallocates it.
  flags_.push_back(std::move(flag));
  return flags_.back();
}

// Each typed adder writes the default into the destination at once, so an option that is never
// given keeps it. DefValue records the default text shown in help.
Flag& FlagSet::String(std::string name, std::string shorthand, std::string* destination, std::string value,
                      std::string usage) {
  *destination = value;
  return Add({.Name = std::move(name),
              .Shorthand = std::move(shorthand),
              .Usage = std::move(usage),
              .Kind = ValueKind::kString,
              .DefValue = value,
              .Destination = destination});
}

Flag& FlagSet::Bool(std::string name, std::string shorthand, bool* destination, bool value,
                    std::string usage) {
  *destination = value;
  // A false default gives an empty DefValue, so help shows no default for it.
  return Add({.Name = std::move(name),
              .Shorthand = std::move(shorthand),
              .Usage = std::move(usage),
              .Kind = ValueKind::kBool,
              .DefValue = value ? "true" : "",
              .Destination = destination});
}

Flag& FlagSet::Int(std::string name, std::string shorthand, std::int64_t* destination, std::int64_t value,
                   std::string usage) {
  *destination = value;
  // A zero default is not shown.
  return Add({.Name = std::move(name),
              .Shorthand = std::move(shorthand),
              .Usage = std::move(usage),
              .Kind = ValueKind::kInt,
              .DefValue = value == 0 ? "" : std::to_string(value),
              .Destination = destination});
}

Flag& FlagSet::Float64(std::string name, std::string shorthand, double* destination, double value,
                       std::string usage) {
  *destination = value;
  return Add({.Name = std::move(name),
              .Shorthand = std::move(shorthand),
              .Usage = std::move(usage),
              .Kind = ValueKind::kFloat64,
              .DefValue = value == 0 ? "" : fmt::format("{}", value),
              .Destination = destination});
}

Flag& FlagSet::StringSlice(std::string name, std::string shorthand, std::vector<std::string>* destination,
                           std::vector<std::string> value, std::string usage) {
  *destination = value;
  // A non-empty default is shown as "[a,b]".
  return Add({.Name = std::move(name),
              .Shorthand = std::move(shorthand),
              .Usage = std::move(usage),
              .Kind = ValueKind::kStringSlice,
              .DefValue = value.empty() ? "" : "[" + support::Join(value, ",") + "]",
              .Destination = destination});
}

// Only the first flag with that name is hidden. The result is false when no flag has the name.
bool FlagSet::MarkHidden(std::string_view name) {
  for (auto& f : flags_)
    if (f.Name == name) {
      f.Hidden = true;
      return true;
    }
  return false;
}

const Flag* FlagSet::Lookup(std::string_view name) const {
  for (const auto& f : flags_)
    if (f.Name == name) return &f;
  return nullptr;
}

const Flag* FlagSet::ShorthandLookup(std::string_view shorthand) const {
  // Flags without a shorthand store an empty one, so an empty query must not match them.
  if (shorthand.empty()) return nullptr;
  for (const auto& f : flags_)
    if (f.Shorthand == shorthand) return &f;
  return nullptr;
}

std::vector<const Flag*> FlagSet::Listing() const {
  std::vector<const Flag*> listing;
  for (const auto& f : flags_) listing.push_back(&f);
  // stable_sort keeps flags with equal names in the order they were added.
  if (SortFlags)
    std::stable_sort(listing.begin(), listing.end(),
                     [](const Flag* a, const Flag* b) { return a->Name < b->Name; });
  return listing;
}

bool FlagSet::HasAvailableFlags() const {
  return std::any_of(flags_.begin(), flags_.end(), [](const Flag& f) { return !f.Hidden; });
}

std::string FlagSet::FlagUsages() const {
  struct Line {
    std::string head, usage;
  };
  std::vector<Line> lines;
  std::size_t width = 0;
  for (const Flag* f : Listing()) {
    if (f->Hidden) continue;
    Line line;
    // A head without a shorthand gets six blanks, the width of "  -x, ", so every long name starts
    // in the same column.
    line.head = f->Shorthand.empty() ? "      --" + f->Name : "  -" + f->Shorthand + ", --" + f->Name;
    if (!f->TypeName().empty()) line.head += " " + std::string(f->TypeName());
    line.usage = f->Usage;
    // String defaults are quoted and others are not, as in (default "x") against (default 3).
    if (!f->DefValue.empty())
      line.usage += f->Kind == ValueKind::kString ? fmt::format(" (default \"{}\")", f->DefValue)
                                                  : fmt::format(" (default {})", f->DefValue);
    width = std::max(width, line.head.size());
    lines.push_back(std::move(line));
  }
  // Three blanks after the longest head; continuation lines of a usage start in its column.
  const std::string indent(width + 3, ' ');
  std::string out;
  for (const auto& line : lines) {
    // For example, when the widest head is 20, a head of 14 gets 9 blanks, and its usage starts in
    // column 23.
    out += line.head + std::string(width + 3 - line.head.size(), ' ');
    for (char c : line.usage) {
      out += c;
      // Every newline in a usage is followed by the indent, so later lines sit under the first.
      if (c == '\n') out += indent;
    }
    out += '\n';
  }
  return out;
}

Command::Command() : helpTemplate_(kDefaultHelpTemplate), usageTemplate_(kDefaultUsageTemplate) {}

std::string Command::Name() const {
  // Name is the first word of Use, or all of Use when it has no blank.
  return Use.substr(0, Use.find(' '));
}

std::ostream& Command::OutOrStdout() const {
  return out_ ? *out_ : std::cout;
}

std::ostream& Command::ErrOrStderr() const {
  return err_ ? *err_ : std::cerr;
}

// UsageString renders with withUsage false, so building the usage never calls UsageString again.
tt::Value Command::TemplateData(bool withUsage) const {
  tt::Value::Map fields{
      {"Name", Name()},
      {"Use", Use},
      {"Short", Short},
      {"Long", Long},
      {"CommandPath", CommandPath()},
      {"Runnable", Runnable()},
      {"HasSubCommands", false},
      {"HasAvailableSubCommands", false},
      {"HasAvailableLocalFlags", flags_.HasAvailableFlags()},
      {"LocalFlags", tt::Value::Record({{"FlagUsages", flags_.FlagUsages()}})},
  };
  if (withUsage) fields.emplace("UsageString", UsageString());
  return tt::Value::Record(std::move(fields));
}

std::string Command::UsageString() const {
  // A custom usage function, when set, replaces the template entirely.
  if (usageFunc_) return usageFunc_(*this);
  return tt::Render(Name() + " usage", usageTemplate_, TemplateData(false));
}

void Command::Usage() const {
  ErrOrStderr() << UsageString();
}

std::string Command::HelpString() const {
  if (helpFunc_) return helpFunc_(*this);
  return tt::Render(Name() + " help", helpTemplate_, TemplateData(true));
}

void Command::Help() const {
  OutOrStdout() << HelpString();
}

bool Command::Parse() {
  // Parse handles --help and -h only when the command defines no option with that name or
  // shorthand.
  const bool ownHelp = flags_.Lookup("help") == nullptr;
  const bool ownH = flags_.ShorthandLookup("h") == nullptr;
  bool help = false;
  // The positionals are rebuilt on every call.
  positionals_.clear();

  // Options known to the command are rewritten into one spelling; unknown
  // ones are passed as they are, for the parser to leave over.
  std::vector<std::string> line;
  for (std::size_t i = 0; i < args_.size(); ++i) {
    const std::string& a = args_[i];
    // Every argument after "--" is positional, including ones that start with "-".
    if (a == "--") {
      positionals_.insert(positionals_.end(), args_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                          args_.end());
      break;
    }
    // A lone "-" or any word that does not start with "-" is positional.
    if (a.size() < 2 || a[0] != '-') {
      positionals_.push_back(a);
      continue;
    }
    // A non-bool option with no "=" value takes the next argument. A bool given a value is checked
    // with the shared reader, so a bad word is refused before CLI11 sees it.
    auto valueOrNext = [&](const Flag& f, std::optional<std::string> value) {
      if (!value && f.Kind != ValueKind::kBool) {
        // The value is the next argument whatever it looks like.
        if (i + 1 >= args_.size()) {
          // An option at the end of the line has no value. The error names its long form and, for
          // a number, the rule.
          throw FlagError(command::OptionValueMissing(
              "--" + f.Name, f.Kind == ValueKind::kInt       ? command::NumberKind::kWhole
                             : f.Kind == ValueKind::kFloat64 ? command::NumberKind::kReal
                                                             : command::NumberKind::kNone));
        }
        value = args_[++i];
      }
      if (f.Kind == ValueKind::kBool && value) {
        try {
          (void)command::FlagOptionValue("--" + f.Name, *value);
        } catch (const errors::InvalidUsageError& e) {
          throw FlagError(e);
        }
      }
      Canonical(f, value, line);
    };
    if (a[1] == '-') {
      std::string body = a.substr(2);
      auto eq = body.find('=');
      std::string name = body.substr(0, eq);
      std::optional<std::string> value;
      if (eq != std::string::npos) value = body.substr(eq + 1);
      // "--help=x" is not help. It falls through and, with no help option defined, ends up left
      // over as unknown.
      if (name == "help" && ownHelp && !value) {
        help = true;
      } else if (const Flag* f = flags_.Lookup(name)) {
        valueOrNext(*f, value);
      } else {
        // Unknown long options are kept as typed, for the parser to leave over.
        line.push_back(a);
      }
      continue;
    }
    // Letters form a cluster, so "-vf" reads -v and then -f. A letter that takes a value ends the
    // cluster with the rest: "-ifoo" gives -i the value "foo", and "-i=foo" drops the "=".
    for (std::size_t k = 1; k < a.size(); ++k) {
      std::string letter(1, a[k]);
      if (letter == "h" && ownH) {
        help = true;
        continue;
      }
      const Flag* f = flags_.ShorthandLookup(letter);
      if (f == nullptr) {
        // An unknown letter passes the rest of the cluster on as one option: in "-vx" with x
        // unknown, "-x" goes on.
        line.push_back("-" + a.substr(k));
        break;
      }
      std::string rest = a.substr(k + 1);
      // A bool letter without "=" is set, and the cluster continues.
      if (f->Kind == ValueKind::kBool && !rest.starts_with('=')) {
        Canonical(*f, std::nullopt, line);
        continue;
      }
      if (rest.starts_with('=')) rest.erase(0, 1);
      // The value comes from the next argument only when the letter ends the argument. "-i=" gives
      // an empty value here.
      valueOrNext(*f, rest.empty() && a.size() == k + 1 ? std::nullopt : std::optional(rest));
      break;
    }
  }

  CLI::App parser;
  // set_help_flag() with no name removes CLI11's own help option, because help was already handled
  // above.
  parser.set_help_flag();
  // Options the command does not have are left over, to be refused below.
  parser.allow_extras(true);
  // Numbers go to the parser as texts and are read below, every value as typed.
  std::map<const Flag*, std::vector<std::string>> typed;
  // Each flag is declared by its long name only, since the rewritten line holds only long
  // spellings.
  for (const Flag* f : flags_.Listing()) {
    std::string name = "--" + f->Name;
    CLI::Option* option = std::visit(
        [&](auto* destination) -> CLI::Option* {
          using D = std::remove_pointer_t<decltype(destination)>;
          if constexpr (std::is_same_v<D, bool>) {
            return parser.add_flag(name, *destination);
          } else if constexpr (std::is_same_v<D, std::vector<std::string>>) {
            // A slice splits each occurrence on commas and takes exactly one argument per
            // occurrence.
            return parser.add_option(name, *destination)->delimiter(',')->allow_extra_args(false);
          } else if constexpr (std::is_same_v<D, std::string>) {
            return parser.add_option(name, *destination);
          } else {
            // Int and float64 options collect their texts in typed, to be read after parsing.
            return parser.add_option(name, typed[f])->allow_extra_args(false);
          }
        },
        f->Destination);
    // Strings and bools keep their last occurrence; slices and numbers keep all of them.
    option->multi_option_policy(f->Kind == ValueKind::kString || f->Kind == ValueKind::kBool
                                    ? CLI::MultiOptionPolicy::TakeLast
                                    : CLI::MultiOptionPolicy::TakeAll);
  }
  // CLI11's parse of a vector consumes it from the back, so the line is reversed to keep the typed
  // order.
  std::reverse(line.begin(), line.end());
  try {
    parser.parse(line);
  } catch (const CLI::ParseError& e) {
    // CLI11's own message becomes the usage error.
    throw FlagError(errors::InvalidUsageError(e.what()));
  }
  // Anything left over is an option the command does not have.
  if (auto unknown = parser.remaining(); !unknown.empty()) throw FlagError(command::UnknownOptions(unknown));
  try {
    for (const Flag* f : flags_.Listing()) {
      // Every occurrence is read, so each one is checked, and the last one read is the value that
      // stays.
      for (const auto& text : typed[f]) {
        if (f->Kind == ValueKind::kInt) {
          *std::get<std::int64_t*>(f->Destination) = command::WholeOptionValue("--" + f->Name, text);
        } else {
          *std::get<double*>(f->Destination) = command::RealOptionValue("--" + f->Name, text);
        }
      }
    }
  } catch (const errors::InvalidUsageError& e) {
    throw FlagError(e);
  }
  // True when help was asked for; Execute then prints help instead of running.
  return help;
}

void Command::Execute() {
  try {
    // A command that is not runnable prints help, just as --help or -h does.
    if (Parse() || !Runnable()) {
      Help();
      return;
    }
    // Args sees the positionals before PreRun and Run.
    if (Args) Args(positionals_);
    if (PreRun) PreRun();
    Run();
  } catch (const std::exception& e) {
    if (!SilenceErrors) ErrOrStderr() << "Error: " << e.what() << '\n';
    if (!SilenceUsage) Usage();
    throw;
  }
}

}  // namespace quarn::posix
