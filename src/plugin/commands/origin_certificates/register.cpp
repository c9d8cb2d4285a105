#include "plugin/commands/origin_certificates/origin_certificates.hpp"

namespace quarn::origin_certificates {

void Register() {}

}  // namespace quarn::origin_certificates
