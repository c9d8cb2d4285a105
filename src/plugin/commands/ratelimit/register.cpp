#include "plugin/commands/ratelimit/ratelimit.hpp"

namespace quarn::ratelimit {

void Register() {}

}  // namespace quarn::ratelimit
