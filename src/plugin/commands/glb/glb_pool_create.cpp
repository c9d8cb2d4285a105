/*
 * Runs `glb-pool-create`, which posts the required JSON input for a new pool to the instance,
 * takes no positional argument, and prints "OK" and the created pool.
 */
#include "plugin/commands/glb/glb.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glbPoolCreate::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb-pool-create",
      .Description = T("Create a GLB pool for a given service instance."),
      .Usage = std::vector<std::string>{constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(getDesc()),
  };
}

void glbPoolCreate::Run(cli::Context&) {
  // true: the JSON input is required here.
  ParseCommonInputsOptions(true);
  Say(T("Creating a GLB pool for service instance '{{.Instance}}' ...",
        {{"Instance", EntityNameColor(Instance)}}));
  auto answer = Client->GlbPoolCreate(GetCrn(), JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::glb
