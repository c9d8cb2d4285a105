#include "plugin/commands/certificate/certificate.hpp"

namespace quarn::certificate {

void Register() {}

}  // namespace quarn::certificate
