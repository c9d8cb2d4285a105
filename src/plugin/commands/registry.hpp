#pragma once

#include <map>
#include <string>

#include "plugin/command/cli/app.hpp"
#include "plugin/command/command.hpp"

// Registration of every command package in the fixed order, and the table of
// typed help variants.
namespace quarn::commands {

/// Command name -> the variant table of a command whose help can be asked
/// for one variant ("help firewall-create -t access-rules").
using AlterMap = std::map<std::string, command::TypeTable>;

/// Start-up step: each command package appends its commands to
/// command::Commands, in the fixed package order (the order of the host's
/// metadata and of the application help, "help" last); then the typed help
/// variants are filled.
void RegisterCommands();

/// The typed help variants; built at the first call, read afterwards.
const AlterMap& HelpVariants();

/// The command whose help is printed for `command` with "-t `variant`": the
/// variant's command, its help name extended by " -t <variant>" after the
/// command's name, when `variants` has that command and variant; otherwise
/// `command` unchanged.
cli::Command HelpAlter(const AlterMap& variants, const cli::Command& command, const std::string& variant);

/// HelpAlter over HelpVariants().
cli::Command HelpAlter(const cli::Command& command, const std::string& variant);

}  // namespace quarn::commands
