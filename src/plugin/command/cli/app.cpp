/*
 * Runs the framework's applications: Run separates the application's own leading options from the
 * command name, parses them for help only, finds the command and hands a copy to RunCommand, which
 * parses the command's options plus help and calls its action. With a CommandSource, Commands
 * grows on demand through Load and Lookup, and complete_ records that a full listing was loaded so
 * the source is not asked again. Help goes through HelpPrinter onto Out; an ExitError becomes its
 * message on Err and its code.
 */
#include "plugin/command/cli/app.hpp"

#include <fmt/format.h>

#include <iostream>

#include "plugin/errors/errors.hpp"

namespace quarn::cli {

bool Command::HasName(std::string_view name) const {
  for (const auto& n : Names())
    if (n == name) return true;
  return false;
}

std::vector<std::string> Command::Names() const {
  std::vector<std::string> names{Name};
  names.insert(names.end(), Aliases.begin(), Aliases.end());
  return names;
}

std::vector<Flag> Command::VisibleFlags() const {
  std::vector<Flag> visible;
  for (const auto& f : Flags)
    if (!FlagHidden(f)) visible.push_back(f);
  return visible;
}

const Flag& HelpFlag() {
  static const Flag flag = BoolFlag{.Name = "help, h", .Usage = "show help"};
  return flag;
}

std::ostream& App::Out() const {
  return Writer ? *Writer : std::cout;
}

std::ostream& App::Err() const {
  return ErrWriter ? *ErrWriter : std::cerr;
}

// The result points into Commands, so a later Load that grows the vector can leave it dangling;
// Run copies the command for this reason.
const Command* App::FindCommand(std::string_view name) const {
  for (const auto& c : Commands)
    if (c.HasName(name)) return &c;
  return nullptr;
}

void App::Load(std::string_view name) const {
  if (!CommandSource || complete_) return;
  CommandSource(Commands, name);
  // Only an empty-name call completes Commands; after a call for one name, later lookups may still
  // ask the source.
  complete_ = name.empty();
  for (auto& c : Commands)
    if (c.HelpName.empty()) c.HelpName = HelpName + " " + c.Name;
}

// For an unknown "nosuch" the source is asked for "nosuch" and then for everything before nullptr
// is returned.
const Command* App::Lookup(std::string_view name) const {
  if (const Command* c = FindCommand(name)) return c;
  if (!CommandSource || complete_) return nullptr;
  Load(name);
  if (const Command* c = FindCommand(name)) return c;
  Load("");
  return FindCommand(name);
}

void App::ShowAppHelp() const {
  Load("");
  HelpPrinter(Out(), AppHelpTemplate, this);
  Out().flush();
}

void App::ShowCommandHelp(std::string_view name) const {
  if (name.empty()) {
    Load("");
    HelpPrinter(Out(), SubcommandHelpTemplate, this);
    Out().flush();
    return;
  }
  if (const Command* c = Lookup(name)) {
    HelpPrinter(Out(), CommandHelpTemplate, *c);
    Out().flush();
    return;
  }
  throw ExitError(fmt::format("No help topic for '{}'", name), 3);
}

int App::Run(const std::vector<std::string>& arguments) {
  if (HelpName.empty()) HelpName = Name;
  for (auto& c : Commands)
    if (c.HelpName.empty()) c.HelpName = HelpName + " " + c.Name;

  try {
    // The options before the command name are the application's own: only help.
    std::vector<std::string> leading, rest;
    // Index 0 is the program name; a lone "-" ends the scan like any positional argument.
    std::size_t i = 1;
    for (; i < arguments.size(); ++i) {
      const auto& a = arguments[i];
      if (a.size() < 2 || a[0] != '-') break;
      leading.push_back(a);
      if (a == "--") {
        ++i;
        break;
      }
    }
    // min covers empty arguments, where i stays at 1, past the end; rest is then empty and the
    // application help follows.
    rest.assign(arguments.begin() + static_cast<std::ptrdiff_t>(std::min(i, arguments.size())),
                arguments.end());

    Context context(*this, nullptr);
    try {
      context.Parse({HelpFlag()}, leading);
    } catch (const errors::InvalidUsageError& e) {
      Out() << e.what() << "\n\n";
      ShowAppHelp();
      return 1;
    }
    if (context.Bool("help") || rest.empty()) {
      ShowAppHelp();
      return 0;
    }
    if (const Command* c = Lookup(rest.front())) {
      // A copy: the source may still add commands while it runs (the help command lists them all).
      const Command command = *c;
      return RunCommand(command, {rest.begin() + 1, rest.end()});
    }
    // Any other first argument asks for help on that name.
    ShowCommandHelp(rest.front());
    return 0;
  } catch (const ExitError& e) {
    if (*e.what() != '\0') Err() << e.what() << '\n';
    Err().flush();
    return e.Code();
  }
}

int App::RunCommand(const Command& command, const std::vector<std::string>& args) {
  std::vector<Flag> flags = command.Flags;
  flags.push_back(HelpFlag());
  Context context(*this, &command);
  try {
    context.Parse(flags, args);
  } catch (const errors::InvalidUsageError& e) {
    Out() << e.what() << "\n\n";
    ShowCommandHelp(command.Name);
    return 1;
  }
  if (context.Bool("help")) {
    ShowCommandHelp(command.Name);
    return 0;
  }
  // An exception from the action is not caught here or in Run, so it reaches Run's caller.
  if (command.Action) command.Action(context);
  return 0;
}

}  // namespace quarn::cli
