#include "plugin/commands/domainsettings/domainsettings.hpp"

namespace quarn::domainsettings {

void Register() {
  SetupTables();
  command::Commands.push_back(std::make_unique<domainSettings>());
  command::Commands.push_back(std::make_unique<domainSettingsUpdate>());
}

}  // namespace quarn::domainsettings
