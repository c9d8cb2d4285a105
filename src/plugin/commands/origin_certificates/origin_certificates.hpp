#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plugin/command/base.hpp"
#include "plugin/describer/describer.hpp"
#include "plugin/models/certificate.hpp"
#include "plugin/utils/utils.hpp"

// The origin certificates of one domain (zone): certificates for the user's
// own servers that the service signs. Create, show, delete and list them.
namespace quarn::origin_certificates {

/// The name of the certificate id argument.
extern const std::string ARGS_CERT;

extern const utils::Values CHOICES_REQUEST_TYPE;
/// 0 stands for a validity that is not given.
extern const utils::Values CHOICES_REQUESTED_VALIDITY;

/// The package's help texts, through the current translate function.
struct Texts {
  std::string DESC_REQUEST_TYPE;
  std::string DESC_HOSTNAMES;
  std::string DESC_REQUESTED_VALIDITY;
  /// The usage of "--csr": two sentences, then on a continuation line the third.
  std::string CSR_USAGE;
  /// The description of the "csr" field, two lines.
  std::vector<std::string> CSR_USAGE_JSON;
};
Texts PackageTexts();

describer::Field FieldRequestType();
describer::Field FieldHostnames();
describer::Field FieldRequestedValidity();
describer::Field FieldCsr();
/// The four fields of the JSON input, in help order.
std::vector<describer::Field> ORIGIN_CERTIFICATE_FIELDS();

/// The JSON input sample: one request, four blanks per level.
extern const std::string ORIGIN_CERTIFICATE_JSON_SAMPLE;

/// `origin-certificate-create`: a new certificate described by options or by JSON.
class originCertificsteCreate : public command::BaseCommand, public describer::BaseDescriberV2 {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  /// What the options describe (all but the host names).
  models::OriginCertificateRequest cert;
  std::int64_t requestedValidity = 5475;
};

/// `origin-certificate`: one certificate's details.
class originCertificste : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 protected:
  /// The domain id and the certificate id, the only two positional arguments.
  std::pair<std::string, std::string> getOriginCertID(const cli::Context& c) const;
};

/// `origin-certificate-delete`: removes a certificate without asking.
class originCertificsteDelete : public originCertificste {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `origin-certificates`: every origin certificate of the domain.
class originCertificstes : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// Appends the four commands to command::Commands: origin-certificate-create,
/// origin-certificate, origin-certificate-delete, origin-certificates.
void Register();

}  // namespace quarn::origin_certificates
