#include "plugin/commands/pagerule/pagerule.hpp"

namespace quarn::pagerule {

void Register() {}

}  // namespace quarn::pagerule
