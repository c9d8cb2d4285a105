/*
 * Defines the package's constant values and registers its four commands; the order of the
 * push_back calls is the order in which they are appended to command::Commands.
 */
#include <memory>

#include "plugin/commands/origin_certificates/origin_certificates.hpp"
#include "support/early_init.hpp"

namespace quarn::origin_certificates {

QUARN_EARLY_INIT const std::string ARGS_CERT = "CERT_ID";
QUARN_EARLY_INIT const utils::Values CHOICES_REQUEST_TYPE = {"origin-rsa", "origin-ecc"};
// Here 0 is the unset validity, and 5475, the last choice, is also the flag default and the value
// in the JSON sample.
QUARN_EARLY_INIT const utils::Values CHOICES_REQUESTED_VALIDITY = {0, 7, 30, 90, 365, 730, 1095, 5475};
QUARN_EARLY_INIT const std::string ORIGIN_CERTIFICATE_JSON_SAMPLE = R"(
{
    "request_type": "origin-rsa",
    "hostnames": [
        "*.example.com",
        "example.com"
    ],
    "requested_validity": 5475,
    "csr": "your_csr"
})";

void Register() {
  command::Commands.push_back(std::make_unique<originCertificsteCreate>());
  command::Commands.push_back(std::make_unique<originCertificste>());
  command::Commands.push_back(std::make_unique<originCertificsteDelete>());
  command::Commands.push_back(std::make_unique<originCertificstes>());
}

}  // namespace quarn::origin_certificates
