/*
 * Runs `glb-pool-delete`, which deletes the pool named by the one argument without asking, then
 * prints "OK"; only the instance option is offered.
 */
#include "plugin/commands/glb/glb.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glbPoolDelete::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb-pool-delete",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_GLB_POOL},
      .Description = T("Delete a given GLB pool."),
      .Usage = std::vector<std::string>{constant::ARGS_GLB_POOL, constant::USAGE_INSTANCE},
      .Flags = GetOptionInstance(),
  };
}

void glbPoolDelete::Run(cli::Context& c) {
  SetCrn();
  auto id = getGlbPoolID(c);
  Say(T("Deleting GLB pool '{{.Pool}}' for service instance '{{.Instance}}' ...",
        {{"Pool", EntityNameColor(id)}, {"Instance", EntityNameColor(Instance)}}));
  // Whatever the call returns is discarded.
  Client->GlbPoolDelete(GetCrn(), id);
  Ok();
}

}  // namespace quarn::glb
