/*
 * Implements glb-monitor-update, which replaces a GLB monitor's settings with user JSON. It reuses
 * glbMonitorCreate's --json-str help through generateDesc and glbMonitor's reading of the id. Run
 * parses the common input options, reads the monitor id, announces the update, sends the CRN, id
 * and JSON to the client and shows the result.
 */
#include "plugin/commands/glb/monitor/monitor.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb::monitor {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glbMonitorUpdate::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb-monitor-update",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_GLB_MON},
      .Description = T("Update the GLB monitor for a given service instance."),
      .Usage =
          std::vector<std::string>{constant::ARGS_GLB_MON, constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(generateDesc()),
  };
}

void glbMonitorUpdate::Run(cli::Context& c) {
  ParseCommonInputsOptions(true);
  auto id = getGlbMonitorID(c);
  Say(T("Updating GLB monitor'{{.Monitor}}' for service instance '{{.Instance}}' ...",
        {{"Monitor", EntityNameColor(id)}, {"Instance", EntityNameColor(Instance)}}));
  auto answer = Client->GlbMonitorUpdate(GetCrn(), id, JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::glb::monitor
