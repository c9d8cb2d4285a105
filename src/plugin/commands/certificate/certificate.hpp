#pragma once

#include "plugin/command/base.hpp"

namespace quarn::certificate {

/// Appends the package's commands to command::Commands.
void Register();

}  // namespace quarn::certificate
