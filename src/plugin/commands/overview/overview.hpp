#pragma once

#include "plugin/command/base.hpp"

// The summary of one domain of a service instance.
namespace quarn::overview {

/// overview: the zone's status, counts and settings as the service sums them up.
class overview : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// Appends overview to command::Commands.
void Register();

}  // namespace quarn::overview
