#include <memory>

#include "plugin/commands/waf/waf.hpp"

namespace quarn::waf {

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
