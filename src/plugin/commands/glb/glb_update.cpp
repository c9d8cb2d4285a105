/*
 * Runs `glb-update`, which replaces the load balancer named by the domain and load balancer
 * arguments with the required JSON input, then prints the service's answer through
 * showWithPoolHealth.
 */
#include "plugin/commands/glb/glb.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view glbUpdate::CommandName() const {
  return "glb-update";
}

command::CommandMetadata glbUpdate::GetMetadata() {
  // No argument explanation: its help has no ARGUMENTS section.
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .Description = T("Update a global load balancer under a given DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_GLB,
                                        constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(getDesc()),
  };
}

void glbUpdate::Run(cli::Context& c) {
  // true: the JSON input is required.
  ParseCommonInputsOptions(true);
  auto [zone, id] = getGlbID(c);
  Say(T("Updating GLB '{{.GLB}}' in domain '{{.Domain}}' for service instance '{{.Instance}}' ...",
        {{"GLB", EntityNameColor(id)},
         {"Domain", EntityNameColor(zone)},
         {"Instance", EntityNameColor(Instance)}}));
  api::QuarnClient::UnknownPools unknown;
  auto answer = Client->GlbUpdate(GetCrn(), zone, id, JsonStr, unknown);
  // `written` is true because the update is already stored, so pools of unknown health warn but
  // the run still succeeds.
  showWithPoolHealth(answer.Result, unknown, true);
}

}  // namespace quarn::glb
