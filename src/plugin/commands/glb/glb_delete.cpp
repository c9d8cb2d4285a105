/*
 * Runs `glb-delete`, which removes the load balancer named by the domain and load balancer
 * arguments and prints "OK" with no body; only the instance option is offered.
 */
#include "plugin/commands/glb/glb.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glbDelete::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb-delete",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_GLB},
      .Description = T("Delete a global load balancer under a given DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_GLB, constant::USAGE_INSTANCE},
      .Flags = GetOptionInstance(),
  };
}

void glbDelete::Run(cli::Context& c) {
  SetCrn();
  auto [zone, id] = getGlbID(c);
  Say(T("Deleting GLB '{{.GLB}}' in domain '{{.Domain}}' for service instance '{{.Instance}}' ...",
        {{"GLB", EntityNameColor(id)},
         {"Domain", EntityNameColor(zone)},
         {"Instance", EntityNameColor(Instance)}}));
  // Nothing from the answer is shown, and "OK" prints only once this call returns.
  Client->GlbDelete(GetCrn(), zone, id);
  Ok();
}

}  // namespace quarn::glb
