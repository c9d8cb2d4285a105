/*
 * Shows one origin certificate. Run reads the domain id and the certificate id from the two
 * positional arguments, asks the client for that certificate under the instance's CRN, and prints
 * the result. getOriginCertID is inherited by the delete command, so both commands read their
 * arguments the same way.
 */
#include "plugin/commands/origin_certificates/origin_certificates.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::origin_certificates {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata originCertificste::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "origin-certificate",
      .ArgsUsage =
          std::vector<std::string>{t.ARGS_USAGE_DOMAIN, T("CERT_ID is the id of Origin Certificate.")},
      .Description = T("Get details of a given origin certificate."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, ARGS_CERT, "[--instance INSTANCE_NAME]",
                                        "[--output FORMAT]"},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void originCertificste::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto [zone, id] = getOriginCertID(c);
  Say(T("Getting origin certificate '{{.CertID}}' for '{{.DomainID}}'...",
        {{"CertID", EntityNameColor(id)}, {"DomainID", EntityNameColor(zone)}}));
  // Only the answer's Result is printed; the rest of the answer is not used.
  auto answer = Client->OriginCertificateShow(GetCrn(), zone, id);
  Ok();
  Show(answer.Result);
}

std::pair<std::string, std::string> originCertificste::getOriginCertID(const cli::Context& c) const {
  return GetArgWithDomainID(ARGS_CERT, c);
}

}  // namespace quarn::origin_certificates
