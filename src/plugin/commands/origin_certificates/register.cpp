#include <memory>

#include "plugin/commands/origin_certificates/origin_certificates.hpp"

namespace quarn::origin_certificates {

void Register() {
  command::Commands.push_back(std::make_unique<originCertificsteCreate>());
  command::Commands.push_back(std::make_unique<originCertificste>());
  command::Commands.push_back(std::make_unique<originCertificsteDelete>());
  command::Commands.push_back(std::make_unique<originCertificstes>());
}

}  // namespace quarn::origin_certificates
