/*
 * Shows one routing feature of a domain. Exactly one of --smart-routing and --tiered-caching
 * selects the feature, and its setting is shown as the service returns it.
 */
#include <string>
#include <vector>

#include "plugin/commands/routing/routing.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::routing {

using i18n::T;
using sdk::terminal::EntityNameColor;

// The two switches write into the members routing and caching, which Run checks. Their usage texts
// are the translated feature descriptions.
command::CommandMetadata RoutingShow::GetMetadata() {
  const auto& c = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "routing",
      .ArgsUsage = c.ARGS_USAGE_DOMAIN,
      .Description = T("Get details of Routing settings.") + c.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, "(--smart-routing | --tiered-caching)",
                                        constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags =
          {
              cli::BoolFlag{.Name = "smart-routing",
                            .Usage = Translated().DESCRIPTION_SMART_ROUTING,
                            .Destination = &routing},
              cli::BoolFlag{.Name = "tiered-caching",
                            .Usage = Translated().DESCRIPTION_TIERED_CACHING,
                            .Destination = &caching},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void RoutingShow::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  const std::string domainID = GetDomainID(c);
  // Giving both switches, or neither, is a usage error, and it is thrown before any request is
  // made.
  if (routing && caching)
    throw errors::InvalidUsageError(
        T("Can not set '--smart-routing' and '--tiered-caching' at the same time."));
  if (!routing && !caching)
    throw errors::InvalidUsageError(T("Flag missing. At least one Routing feature should be given."));
  // The switch picks the service's feature name: --smart-routing gives smart_routing; otherwise it
  // is tiered_caching.
  const std::string feature = routing ? "smart_routing" : "tiered_caching";
  Say(T("Displaying Routing feature '{{.feature}}' of domain '{{.DomainID}}' ...",
        {{"feature", EntityNameColor(feature)}, {"DomainID", EntityNameColor(domainID)}}));
  auto answer = Client->RoutingShow(GetCrn(), domainID, feature);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::routing
