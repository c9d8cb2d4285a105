/*
 * Provides the kind tables behind the firewall commands' "-t" option and registers the six
 * commands. Each table is a function-local static that is built on its first call and returned by
 * reference afterwards. The create and update tables run their variant generators at that point.
 */
#include <memory>

#include "plugin/commands/firewall/firewall.hpp"
#include "plugin/constant/constant.hpp"

namespace quarn::firewall {

const command::TypeTable& supportedFirewallTypes() {
  // Each entry holds only the description lines from SUPPORTED_FIREWALL_TYPES, with no command
  // metadata.
  static const command::TypeTable table = [] {
    command::TypeTable types;
    for (const auto& [type, lines] : constant::Translated().SUPPORTED_FIREWALL_TYPES)
      types[type] = command::Type{.Description = lines};
    return types;
  }();
  return table;
}

const command::TypeTable& CreateTypes() {
  static const command::TypeTable table = {
      {constant::FW_ACCESS_RULES, generateAccessCreate()},
      {constant::FW_UA_RULES, generateUACreate()},
      {constant::FW_LD, generateLDCreate()},
  };
  return table;
}

const command::TypeTable& UpdateTypes() {
  static const command::TypeTable table = {
      {constant::FW_ACCESS_RULES, generateAccessUpdate()},
      {constant::FW_UA_RULES, generateUAUpdate()},
      {constant::FW_LD, generateLDUpdate()},
  };
  return table;
}

const command::TypeTable& ListTypes() {
  // An empty table, built once like the others.
  static const command::TypeTable table;
  return table;
}

// Commands are appended in this order; show is the `firewall` command itself, using the base's
// operations.
void Register() {
  command::Commands.push_back(std::make_unique<create>());
  command::Commands.push_back(std::make_unique<update>());
  command::Commands.push_back(std::make_unique<show>());
  command::Commands.push_back(std::make_unique<delete_>());
  command::Commands.push_back(std::make_unique<list>());
  command::Commands.push_back(std::make_unique<firewallEvents>());
}

}  // namespace quarn::firewall
