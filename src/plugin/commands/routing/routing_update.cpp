/*
 * Switches one routing feature of a domain on or off. Run accepts exactly one of --smart-routing
 * and --tiered-caching. It takes the feature name from the option given and the mode from that
 * option's text, checks the mode, sends both to the service and shows the setting returned.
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

command::CommandMetadata RoutingUpdate::GetMetadata() {
  const auto& c = constant::Translated();
  // The modes are listed in the usage of both options. Run checks them itself, because a string
  // flag accepts any text.
  const std::vector<std::string> modes = {"on", "off"};
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "routing-update",
      .ArgsUsage = c.ARGS_USAGE_DOMAIN,
      .Description = T("Update Routing settings.") + c.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN,
                                        "(--smart-routing (on|off) | --tiered-caching (on|off))",
                                        constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags =
          {
              cli::StringFlag{.Name = "smart-routing",
                              .Usage = Translated().DESCRIPTION_SMART_ROUTING + "\n\t" +
                                       constant::ValidValuesStringForStringChoices("", modes),
                              .Destination = &routing},
              cli::StringFlag{.Name = "tiered-caching",
                              .Usage = constant::ValidValuesStringForStringChoices(
                                  Translated().DESCRIPTION_TIERED_CACHING, modes),
                              .Destination = &caching},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void RoutingUpdate::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  const std::string domainID = GetDomainID(c);
  // An empty text counts as not given.
  if (!routing.empty() && !caching.empty())
    throw errors::InvalidUsageError(
        T("Can not set '--smart-routing' and '--tiered-caching' at the same time."));
  if (routing.empty() && caching.empty())
    throw errors::InvalidUsageError(T("Flag missing. At least one Routing feature should be given."));
  // For example, --tiered-caching off gives feature tiered_caching and mode off, and
  // --smart-routing on gives smart_routing and on.
  const std::string feature = !routing.empty() ? "smart_routing" : "tiered_caching";
  const std::string mode = !routing.empty() ? routing : caching;
  // The comparison is exact, so "On" or "ON" fails here before any request is sent.
  if (mode != "on" && mode != "off") throw errors::InvalidUsageError(T("Invalid Routing feature value"));
  Say(T("Updating Routing feature '{{.feature}}' of domain '{{.DomainID}}' ...",
        {{"feature", EntityNameColor(feature)}, {"DomainID", EntityNameColor(domainID)}}));
  auto answer = Client->RoutingUpdate(GetCrn(), domainID, feature, mode);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::routing
