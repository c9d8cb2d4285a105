/*
 * Appends the three cache commands to command::Commands in this order: purge, show, then update.
 */
#include <memory>

#include "plugin/commands/cache/cache.hpp"

namespace quarn::cache {

void Register() {
  command::Commands.push_back(std::make_unique<CachingPurge>());
  command::Commands.push_back(std::make_unique<CachingSettingsShow>());
  command::Commands.push_back(std::make_unique<CachingSettingsUpdate>());
}

}  // namespace quarn::cache
