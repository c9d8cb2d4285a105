#include <memory>

#include "plugin/commands/ratelimit/ratelimit.hpp"

namespace quarn::ratelimit {

void Register() {
  command::Commands.push_back(std::make_unique<ratelimitRuleCreate>());
  command::Commands.push_back(std::make_unique<ratelimitRuleDelete>());
  command::Commands.push_back(std::make_unique<ratelimitRuleUpdate>());
  command::Commands.push_back(std::make_unique<ratelimitRule>());
  command::Commands.push_back(std::make_unique<ratelimitRules>());
}

}  // namespace quarn::ratelimit
