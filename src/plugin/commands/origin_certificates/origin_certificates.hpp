#pragma once

#include "plugin/command/base.hpp"

namespace quarn::origin_certificates {

/// Appends the package's commands to command::Commands.
void Register();

}  // namespace quarn::origin_certificates
