/*
 * Defines the value lists the rate limiting commands offer for a rule's methods, actions and
 * operators, and registers the five rate limiting commands.
 */
#include <memory>

#include "plugin/commands/ratelimit/ratelimit.hpp"
#include "support/early_init.hpp"

namespace quarn::ratelimit {

QUARN_EARLY_INIT const utils::Values METHOD_CHOICES = {"GET",   "POST", "PUT",  "DELETE",
                                                       "PATCH", "HEAD", "_ALL_"};
QUARN_EARLY_INIT const utils::Values ACTION_CHOICES = {"simulate", "ban", "challenge", "js_challenge"};
QUARN_EARLY_INIT const utils::Values OPERATOR_CHOICES = {"eq", "ne"};

// The push order here is the order these commands take in command::Commands.
void Register() {
  command::Commands.push_back(std::make_unique<ratelimitRuleCreate>());
  command::Commands.push_back(std::make_unique<ratelimitRuleDelete>());
  command::Commands.push_back(std::make_unique<ratelimitRuleUpdate>());
  command::Commands.push_back(std::make_unique<ratelimitRule>());
  command::Commands.push_back(std::make_unique<ratelimitRules>());
}

}  // namespace quarn::ratelimit
