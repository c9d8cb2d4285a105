/*
 * Runs `glb-pools`, which lists every pool of the service instance and prints "OK" and the list;
 * it takes no positional argument and gathers no pool health.
 */
#include "plugin/commands/glb/glb.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glbPools::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb-pools",
      .Description = T("List all GLB pools for a given service instance."),
      .Usage = std::vector<std::string>{constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void glbPools::Run(cli::Context&) {
  // Any --output value means JSON here; the format is not checked. Arguments are ignored.
  SetCrn();
  Say(T("Listing GLB pools for service instance '{{.Instance}}' ...",
        {{"Instance", EntityNameColor(Instance)}}));
  // Only the instance CRN scopes the list.
  auto answer = Client->GlbPoolList(GetCrn());
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::glb
