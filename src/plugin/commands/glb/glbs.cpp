/*
 * Runs `glbs`, which lists the load balancers of the zone named by the one domain argument. It
 * passes them, with the pools whose health the client could not learn, to showWithPoolHealth.
 */
#include "plugin/commands/glb/glb.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view glbs::CommandName() const {
  return "glbs";
}

command::CommandMetadata glbs::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("List all load balancers for the given domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void glbs::Run(cli::Context& c) {
  // Any --output value means JSON here; the format is not checked.
  SetCrn();
  auto zone = GetDomainID(c);
  Say(T("Listing GLBs of domain '{{.Domain}}' for service instance '{{.Instance}}' ...",
        {{"Domain", EntityNameColor(zone)}, {"Instance", EntityNameColor(Instance)}}));
  api::QuarnClient::UnknownPools unknown;
  auto answer = Client->GlbList(GetCrn(), zone, unknown);
  // This is a read, so any pool of unknown health makes the listing fail after it is shown: with
  // status 1 when --output is given, otherwise with an error naming the pools.
  showWithPoolHealth(answer.Result, unknown);
}

}  // namespace quarn::glb
