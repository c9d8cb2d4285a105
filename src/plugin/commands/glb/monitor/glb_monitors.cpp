/*
 * Implements glb-monitors, which lists every GLB monitor of a service instance. Run parses the
 * instance and output options, announces the request, fetches the list through the client and
 * shows it. It reads no positional argument, so getGlbMonitorID goes unused here.
 */
#include "plugin/commands/glb/monitor/monitor.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb::monitor {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glbMonitors::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb-monitors",
      .Description = T("List GLB monitors for a given service instance."),
      .Usage = std::vector<std::string>{constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void glbMonitors::Run(cli::Context&) {
  // Arguments are ignored.
  ParseOptionsInstanceAndOutput();
  Say(T("Getting GLB monitors for service instance '{{.Instance}}' ...",
        {{"Instance", EntityNameColor(Instance)}}));
  auto answer = Client->GlbMonitorList(GetCrn());
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::glb::monitor
