#include <memory>

#include "plugin/commands/firewall/firewall.hpp"
#include "plugin/constant/constant.hpp"

namespace quarn::firewall {

void Register() {
  for (const auto& [type, lines] : constant::Translated().SUPPORTED_FIREWALL_TYPES)
    supportedFirewallTypes[type] = command::Type{.Description = lines};
  CreateTypes = {
      {constant::FW_ACCESS_RULES, generateAccessCreate()},
      {constant::FW_UA_RULES, generateUACreate()},
      {constant::FW_LD, generateLDCreate()},
  };
  command::Commands.push_back(std::make_unique<create>());
  command::Commands.push_back(std::make_unique<update>());
  command::Commands.push_back(std::make_unique<show>());
  command::Commands.push_back(std::make_unique<delete_>());
  command::Commands.push_back(std::make_unique<list>());
  command::Commands.push_back(std::make_unique<firewallEvents>());
  UpdateTypes = {
      {constant::FW_ACCESS_RULES, generateAccessUpdate()},
      {constant::FW_UA_RULES, generateUAUpdate()},
      {constant::FW_LD, generateLDUpdate()},
  };
}

}  // namespace quarn::firewall
