/*
 * Implements firewall-events, which takes the domain ID as its positional argument rather than
 * "-d" and shows one page of that domain's firewall events. Its only flags are the instance and
 * output options from GetOptionsInstanceAndOutput, and checkType is not used because no rule kind
 * applies.
 */
#include "plugin/commands/firewall/firewall.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::firewall {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view firewallEvents::CommandName() const {
  return "firewall-events";
}

command::CommandMetadata firewallEvents::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("List events triggered by an active web application firewall ruler."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void firewallEvents::Run(cli::Context& c) {
  // The domain is read from the argument before the options are parsed, and is coloured into the
  // progress line.
  auto zone = GetDomainID(c);
  ParseOptionsInstanceAndOutput();
  Say(T("Getting firewall events of domain '{{.Domain}}' ...", {{"Domain", EntityNameColor(zone)}}));
  // Only the first page: the cursor to the next one is shown, never followed.
  auto answer = Client->FirewallEventsGet(GetCrn(), zone, 1);
  Ok();
  Show(answer);
}

}  // namespace quarn::firewall
