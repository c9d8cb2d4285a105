/*
 * Registers the certificate commands by appending one new instance of each of seven command
 * classes to command::Commands, and defines ARGS_CERT, the name of the certificate argument.
 */
#include <memory>

#include "plugin/commands/certificate/certificate.hpp"
#include "support/early_init.hpp"

namespace quarn::certificate {

QUARN_EARLY_INIT const std::string ARGS_CERT = "CERT_ID";

// Each call appends again, so a second call would add a second copy of every command.
void Register() {
  command::Commands.push_back(std::make_unique<CertUpload>());
  command::Commands.push_back(std::make_unique<CertUpdate>());
  command::Commands.push_back(std::make_unique<CertPriorityChange>());
  command::Commands.push_back(std::make_unique<CertOrder>());
  command::Commands.push_back(std::make_unique<CertShow>());
  command::Commands.push_back(std::make_unique<CertDelete>());
  command::Commands.push_back(std::make_unique<CertificateList>());
}

}  // namespace quarn::certificate
