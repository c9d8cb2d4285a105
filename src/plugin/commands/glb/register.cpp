#include "plugin/commands/glb/glb.hpp"

namespace quarn::glb {

void Register() {}

}  // namespace quarn::glb
