#pragma once

#include <string>

// The help templates of the plug-in: the framework's layouts with headings
// from the plug-in's catalog, so every help text reads in the user's locale.
namespace quarn::help {

/// The application help: NAME, USAGE and the list of commands.
std::string AppHelpTemplate();

/// The help of one command: NAME, USAGE (the command's usage text) and OPTIONS.
std::string CommandHelpTemplate();

/// The help of the application as a command group (asked for with an empty
/// command name): NAME, USAGE, the commands and where to read more.
std::string SubcommandHelpTemplate();

/// The command help as a Markdown documentation section.
std::string DocHelpTemplate();

/// Start-up step: makes these the framework's templates. The command help is
/// the documentation section when the environment has QV_GEN_DOC, even empty.
void Setup();

}  // namespace quarn::help
