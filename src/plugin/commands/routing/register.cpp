#include "plugin/commands/routing/routing.hpp"

namespace quarn::routing {

void Register() {}

}  // namespace quarn::routing
