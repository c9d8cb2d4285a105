#include "plugin/commands/cache/cache.hpp"

namespace quarn::cache {

void Register() {}

}  // namespace quarn::cache
