/*
 * Registers the seven DNS record commands by appending one new instance of each to
 * command::Commands, in the order create, update, show, delete, list, import, export.
 */
#include <memory>

#include "plugin/commands/dnsrecord/dnsrecord.hpp"

namespace quarn::dnsrecord {

void Register() {
  command::Commands.push_back(std::make_unique<dnsRecordCreate>());
  command::Commands.push_back(std::make_unique<dnsRecordUpdate>());
  command::Commands.push_back(std::make_unique<dnsRecord>());
  command::Commands.push_back(std::make_unique<dnsRecordDelete>());
  command::Commands.push_back(std::make_unique<dnsRecords>());
  command::Commands.push_back(std::make_unique<dnsRecordImports>());
  command::Commands.push_back(std::make_unique<dnsRecordExports>());
}

}  // namespace quarn::dnsrecord
