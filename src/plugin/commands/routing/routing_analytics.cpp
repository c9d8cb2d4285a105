/*
 * Shows the smart-routing latency analytics of a domain, either overall or per data centre when
 * --colos is given. Run picks the path segment from the flag and calls the matching Client method.
 * Both show functions defer to ShowMessage, which prints the answer's first message in place of
 * the data when the answer has one.
 */
#include <string>
#include <vector>

#include "plugin/commands/routing/routing.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::routing {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata RoutingAnalytics::GetMetadata() {
  const auto& c = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "routing-analytics",
      .ArgsUsage = c.ARGS_USAGE_DOMAIN,
      .Description = T("Get analytics of smart-routing latency.") + c.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, "[--colos]", constant::USAGE_INSTANCE,
                                        constant::USAGE_OUTPUT},
      .Flags =
          {
              cli::BoolFlag{.Name = "colos",
                            .Usage = T("Analytics of smart-routing latency colos."),
                            .Destination = &colos},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void RoutingAnalytics::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  const std::string domainID = GetDomainID(c);
  // The segment also names the feature in the progress line, so the user sees "latency/colos" or
  // "latency".
  const std::string segment = colos ? "latency/colos" : "latency";
  Say(T("Displaying smart-routing '{{.feature}}' analytics of domain '{{.DomainID}}' ...",
        {{"feature", EntityNameColor(segment)}, {"DomainID", EntityNameColor(domainID)}}));
  if (colos) {
    auto answer = Client->RoutingAnalyticsColos(GetCrn(), domainID, segment);
    Ok();
    ShowAnalyticsColos(answer);
  } else {
    auto answer = Client->RoutingAnalytics(GetCrn(), domainID, segment);
    Ok();
    ShowAnalytics(answer);
  }
}

bool RoutingAnalytics::ShowMessage(const models::ResponseInfos& messages) {
  // Messages may be absent or empty; in both cases the result data is shown instead.
  if (!messages || messages->empty()) return false;
  const auto& first = messages->front();
  // With no output format, the message text is printed plainly; with a format, the whole first
  // message goes out as JSON. Later messages are never shown.
  if (Output.empty())
    UI->Say(first.Message);
  else
    FormattedOutput(models::ToJSON(first));
  return true;
}

void RoutingAnalytics::ShowAnalytics(const models::RoutingAnalyticsResponse& answer) {
  if (!ShowMessage(answer.Messages)) Show(answer.Result);
}

void RoutingAnalytics::ShowAnalyticsColos(const models::RoutingAnalyticsColosResponse& answer) {
  if (!ShowMessage(answer.Messages)) Show(answer.Result);
}

}  // namespace quarn::routing
