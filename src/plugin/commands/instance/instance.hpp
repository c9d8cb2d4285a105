#pragma once

#include "plugin/command/base.hpp"

// The service instances known to the plug-in: the context instance that
// commands use without "-i, --instance", and the refresh of the cached list.
// Neither command resolves an instance or has "--output".
namespace quarn::instance {

/// instance-set: shows, sets or (with --unset) clears the context instance.
class contextInstancesSet : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  // Shows the context instance; without one, reports that and ends the run with status 1.
  void ShowContextInstance();

  bool unSet = false;
};

/// instances: lists the user's service instances and rewrites the cache with them.
class instances : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// Appends instance-set, then instances, to command::Commands.
void Register();

}  // namespace quarn::instance
