/*
 * Registers every GLB command in command::Commands, appending one owned instance of each. The
 * monitor commands come first through monitor::Register, then the pool, load balancer and events
 * commands.
 */
#include <memory>

#include "plugin/commands/glb/glb.hpp"
#include "plugin/commands/glb/monitor/monitor.hpp"

namespace quarn::glb {

void Register() {
  // Called before the pool commands are appended, so the monitor commands come first in
  // command::Commands.
  monitor::Register();
  command::Commands.push_back(std::make_unique<glbPoolCreate>());
  command::Commands.push_back(std::make_unique<glbPoolDelete>());
  command::Commands.push_back(std::make_unique<glbPoolUpdate>());
  command::Commands.push_back(std::make_unique<glbPool>());
  command::Commands.push_back(std::make_unique<glbPools>());
  command::Commands.push_back(std::make_unique<glbCreate>());
  command::Commands.push_back(std::make_unique<glbDelete>());
  command::Commands.push_back(std::make_unique<glbUpdate>());
  command::Commands.push_back(std::make_unique<glb>());
  command::Commands.push_back(std::make_unique<glbs>());
  command::Commands.push_back(std::make_unique<glbEvents>());
}

}  // namespace quarn::glb
