/*
 * Implements the glb-monitor command, which fetches one GLB monitor by id for a service instance
 * and prints it. Run parses the instance and output options, reads the monitor id as the one
 * positional argument, announces the request, asks the client for the monitor and shows the
 * result. The update and delete commands reuse getGlbMonitorID.
 */
#include "plugin/commands/glb/monitor/monitor.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb::monitor {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glbMonitor::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb-monitor",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_GLB_MON},
      .Description = T("Show the GLB monitor for a given service instance."),
      .Usage = std::vector<std::string>{constant::ARGS_GLB_MON, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void glbMonitor::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto id = getGlbMonitorID(c);
  Say(T("Getting GLB monitor '{{.Monitor}}' for service instance '{{.Instance}}' ...",
        {{"Monitor", EntityNameColor(id)}, {"Instance", EntityNameColor(Instance)}}));
  auto answer = Client->GlbMonitorShow(GetCrn(), id);
  Ok();
  Show(answer.Result);
}

std::string glbMonitor::getGlbMonitorID(const cli::Context& c) const {
  return GetOnlyArg(constant::ARGS_GLB_MON, c);
}

}  // namespace quarn::glb::monitor
