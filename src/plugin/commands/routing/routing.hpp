#pragma once

#include <string>

#include "plugin/command/base.hpp"
#include "plugin/models/response.hpp"
#include "plugin/models/routing.hpp"

// The routing features of one domain (enterprise plan): smart routing and
// tiered caching, shown and switched, and the latency analytics of smart routing.
namespace quarn::routing {

/// The feature descriptions, translated once at start-up.
struct Descriptions {
  std::string DESCRIPTION_SMART_ROUTING;
  std::string DESCRIPTION_TIERED_CACHING;
};

/// Start-up step: the descriptions in the locale chosen at start-up.
void SetupDescriptions();
/// The descriptions of the run (translated on first use when start-up has not).
const Descriptions& Translated();

/// `routing`: one routing feature, chosen with a switch.
class RoutingShow : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  bool routing = false;
  bool caching = false;
};

/// `routing-update`: switches one routing feature on or off.
class RoutingUpdate : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string routing;
  std::string caching;
};

/// `routing-analytics`: the latency of smart routing, overall or per data centre.
class RoutingAnalytics : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  /// The first message of the answer in place of the data, else the latency record.
  void ShowAnalytics(const models::RoutingAnalyticsResponse& answer);
  /// The same for the analytics per data centre.
  void ShowAnalyticsColos(const models::RoutingAnalyticsColosResponse& answer);

 private:
  /// Prints the answer's first message and returns true, or returns false when it has none.
  bool ShowMessage(const models::ResponseInfos& messages);

  bool colos = false;
};

/// Translates the descriptions, then appends routing-analytics, routing and
/// routing-update to command::Commands.
void Register();

}  // namespace quarn::routing
