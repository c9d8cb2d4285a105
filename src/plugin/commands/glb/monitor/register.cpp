/*
 * Appends one owned instance of each of the five monitor commands to the global command::Commands
 * list, in the order create, delete, update, show, list.
 */
#include <memory>

#include "plugin/commands/glb/monitor/monitor.hpp"

namespace quarn::glb::monitor {

void Register() {
  command::Commands.push_back(std::make_unique<glbMonitorCreate>());
  command::Commands.push_back(std::make_unique<glbMonitorDelete>());
  command::Commands.push_back(std::make_unique<glbMonitorUpdate>());
  command::Commands.push_back(std::make_unique<glbMonitor>());
  command::Commands.push_back(std::make_unique<glbMonitors>());
}

}  // namespace quarn::glb::monitor
