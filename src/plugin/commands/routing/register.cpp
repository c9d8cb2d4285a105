/*
 * Keeps the translated routing feature descriptions in a start-up value and registers the three
 * routing commands.
 */
#include <memory>

#include "plugin/commands/routing/routing.hpp"
#include "plugin/i18n/i18n.hpp"
#include "support/startup_value.hpp"

namespace quarn::routing {
namespace {

Descriptions Build() {
  return {
      .DESCRIPTION_SMART_ROUTING = i18n::T("Leverages real-time network intelligence to route traffic across "
                                           "paths from the origin to a Quarn data center."),
      .DESCRIPTION_TIERED_CACHING =
          i18n::T("Uses regional Tier 1 Quarn data centers to accelerate content delivery."),
  };
}

// The function-local static is created once, from Build, at the first call, unless
// SetupDescriptions has already set it.
support::StartupValue<Descriptions>& State() {
  static support::StartupValue<Descriptions> state(Build);
  return state;
}

}  // namespace

// Translating again here replaces any value that was built before the locale was chosen.
void SetupDescriptions() {
  State().Set(Build());
}

const Descriptions& Translated() {
  return State().Get();
}

void Register() {
  // The descriptions are set before the commands are appended.
  SetupDescriptions();
  command::Commands.push_back(std::make_unique<RoutingAnalytics>());
  command::Commands.push_back(std::make_unique<RoutingShow>());
  command::Commands.push_back(std::make_unique<RoutingUpdate>());
}

}  // namespace quarn::routing
