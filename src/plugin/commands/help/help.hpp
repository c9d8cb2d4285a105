#pragma once

#include "plugin/command/base.hpp"

// The help command: the application help, or the help of one command.
namespace quarn::help {

class Help : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  /// With a command name, that command's help (an unknown name fails with
  /// "No help topic for '<name>'"); without, the application help.
  void Run(cli::Context& c) override;
};

/// Appends the help command to command::Commands.
void Register();

}  // namespace quarn::help
