/*
 * Implements glb-monitor-delete, which removes one GLB monitor of a service instance by id. Run
 * sets the CRN, reads the id as the one positional argument, announces the deletion, asks the
 * client to delete it and prints OK. It asks for no confirmation and shows nothing from the
 * response.
 */
#include "plugin/commands/glb/monitor/monitor.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb::monitor {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glbMonitorDelete::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb-monitor-delete",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_GLB_MON},
      .Description = T("Delete the GLB monitor for a given service instance."),
      .Usage = std::vector<std::string>{constant::ARGS_GLB_MON, constant::USAGE_INSTANCE},
      .Flags = GetOptionInstance(),
  };
}

void glbMonitorDelete::Run(cli::Context& c) {
  SetCrn();
  auto id = getGlbMonitorID(c);
  Say(T("Deleting GLB monitor '{{.Monitor}}' for service instance '{{.Instance}}' ...",
        {{"Monitor", EntityNameColor(id)}, {"Instance", EntityNameColor(Instance)}}));
  Client->GlbMonitorDelete(GetCrn(), id);
  Ok();
}

}  // namespace quarn::glb::monitor
