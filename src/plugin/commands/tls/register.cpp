#include <memory>

#include "plugin/commands/tls/tls.hpp"

namespace quarn::tls {

void Register() {
  command::Commands.push_back(std::make_unique<TLSSettingsShow>());
  command::Commands.push_back(std::make_unique<TLSSettingsUpdate>());
}

}  // namespace quarn::tls
