#pragma once

#include "plugin/command/base.hpp"

namespace quarn::range_app {

/// Appends the package's commands to command::Commands.
void Register();

}  // namespace quarn::range_app
