/*
 * Runs `glb-pool`, which prints one pool of the instance, named by the only positional argument.
 * It also holds the pool id and JSON usage helpers that the other pool commands reuse.
 */
#include "plugin/commands/glb/glb.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glbPool::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb-pool",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_GLB_POOL},
      .Description = T("Show the details of a given GLB pool."),
      .Usage = std::vector<std::string>{constant::ARGS_GLB_POOL, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void glbPool::Run(cli::Context& c) {
  // Any --output value means JSON here; the format is not checked.
  SetCrn();
  auto id = getGlbPoolID(c);
  Say(T("Getting GLB pool '{{.Pool}}' for service instance '{{.Instance}}' ...",
        {{"Pool", EntityNameColor(id)}, {"Instance", EntityNameColor(Instance)}}));
  // No pool health is gathered here, unlike the load balancer reads, so "OK" precedes the result
  // once this call returns.
  auto answer = Client->GlbPoolShow(GetCrn(), id);
  Ok();
  Show(answer.Result);
}

std::string glbPool::getGlbPoolID(const cli::Context& c) const {
  // The one positional argument is the pool id.
  return GetOnlyArg(constant::ARGS_GLB_POOL, c);
}

std::string glbPool::getDesc() const {
  return GetJsonDesc(models::LoadBalancerPool{}, T("The JSON data used to describe a GLB pool."));
}

}  // namespace quarn::glb
