#include "plugin/commands/firewall/firewall.hpp"

namespace quarn::firewall {

void Register() {}

}  // namespace quarn::firewall
