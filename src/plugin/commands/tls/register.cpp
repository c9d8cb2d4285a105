#include "plugin/commands/tls/tls.hpp"

namespace quarn::tls {

void Register() {}

}  // namespace quarn::tls
