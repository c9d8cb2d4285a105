/*
 * Defines the valid-value lists that the WAF commands use both to check user input and to word
 * their help, and the Register function that adds one instance of each WAF command to the shared
 * command list.
 */
#include <memory>

#include "plugin/commands/waf/waf.hpp"
#include "support/early_init.hpp"

namespace quarn::waf {

// Read by waf-package-set to validate --sensitivity and, through ValidValuesForKeyInString, to
// list the choices in the flag's help, so this order is the order shown.
QUARN_EARLY_INIT const std::vector<std::string> supported_waf_package_sensitivity = {"high", "medium", "low",
                                                                                     "off"};
QUARN_EARLY_INIT const std::vector<std::string> supported_waf_package_action_mode = {"simulate", "block",
                                                                                     "challenge"};
// Checked by waf-group-mode-set against its fourth positional argument before any request is sent.
QUARN_EARLY_INIT const std::vector<std::string> supported_waf_group_mode = {"on", "off"};
QUARN_EARLY_INIT const std::vector<std::string> supported_waf_rule_mode = {
    "on", "off", "default", "disable", "simulate", "block", "challenge"};

// Each call appends new instances, so the order here is the registration order.
void Register() {
  command::Commands.push_back(std::make_unique<WafPackageList>());
  command::Commands.push_back(std::make_unique<WafPackageShow>());
  command::Commands.push_back(std::make_unique<WafPackageUpdate>());
  command::Commands.push_back(std::make_unique<WafGroupList>());
  command::Commands.push_back(std::make_unique<WafGroupShow>());
  command::Commands.push_back(std::make_unique<WafGroupUpdate>());
  command::Commands.push_back(std::make_unique<WafRuleList>());
  command::Commands.push_back(std::make_unique<WafRuleShow>());
  command::Commands.push_back(std::make_unique<WafRuleUpdate>());
  command::Commands.push_back(std::make_unique<WafSettingShow>());
  command::Commands.push_back(std::make_unique<WafSettingUpdate>());
}

}  // namespace quarn::waf
