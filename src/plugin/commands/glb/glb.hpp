#pragma once

#include "plugin/command/base.hpp"

namespace quarn::glb {

/// Appends the package's commands to command::Commands.
void Register();

}  // namespace quarn::glb
