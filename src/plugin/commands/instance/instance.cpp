/*
 * Registers both instance commands, instance-set first, in the shared list.
 */
#include "plugin/commands/instance/instance.hpp"

namespace quarn::instance {

void Register() {
  command::Commands.push_back(std::make_unique<contextInstancesSet>());
  command::Commands.push_back(std::make_unique<instances>());
}

}  // namespace quarn::instance
