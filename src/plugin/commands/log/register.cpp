#include "plugin/commands/log/log.hpp"

namespace quarn::log {

void Register() {}

}  // namespace quarn::log
