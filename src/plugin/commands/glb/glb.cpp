#include "plugin/commands/glb/glb.hpp"

#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glb::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_GLB},
      .Description = T("Show a global load balancer under a given DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_GLB, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void glb::Run(cli::Context& c) {
  // Any --output value means JSON here; the format is not checked.
  SetCrn();
  auto [zone, id] = getGlbID(c);
  Say(T("Getting GLB '{{.GLB}}' in domain '{{.Domain}}' for service instance '{{.Instance}}' ...",
        {{"GLB", EntityNameColor(id)},
         {"Domain", EntityNameColor(zone)},
         {"Instance", EntityNameColor(Instance)}}));
  auto answer = Client->GlbShow(GetCrn(), zone, id);
  Ok();
  Show(answer.Result);
}

std::pair<std::string, std::string> glb::getGlbID(const cli::Context& c) const {
  return GetArgWithDomainID(constant::ARGS_GLB, c);
}

std::string glb::getDesc() const {
  return GetJsonDesc(models::LoadBalancer{}, T("The JSON data describing a global load balancer."));
}

}  // namespace quarn::glb
