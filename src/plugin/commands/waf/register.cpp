#include "plugin/commands/waf/waf.hpp"

namespace quarn::waf {

void Register() {}

}  // namespace quarn::waf
