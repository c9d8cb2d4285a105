/*
 * Runs `glb-create`, which posts the load balancer JSON from --json-str or --json-file to the zone
 * named by the one domain argument, then prints the service's answer through showWithPoolHealth.
 */
#include "plugin/commands/glb/glb.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view glbCreate::CommandName() const {
  return "glb-create";
}

command::CommandMetadata glbCreate::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Create a global load balancer under a given DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(getDesc()),
  };
}

void glbCreate::Run(cli::Context& c) {
  // true makes the JSON input required.
  ParseCommonInputsOptions(true);
  auto zone = GetDomainID(c);
  Say(T("Creating GLB in domain '{{.Domain}}' for service instance '{{.Instance}}' ...",
        {{"Domain", EntityNameColor(zone)}, {"Instance", EntityNameColor(Instance)}}));
  api::QuarnClient::UnknownPools unknown;
  auto answer = Client->GlbCreate(GetCrn(), zone, JsonStr, unknown);
  // `written` is true because the service already stored the load balancer, so pools of unknown
  // health only warn.
  showWithPoolHealth(answer.Result, unknown, true);
}

}  // namespace quarn::glb
