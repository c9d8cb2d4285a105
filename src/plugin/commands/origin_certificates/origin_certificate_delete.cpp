/*
 * Deletes one origin certificate. Run reads the domain id and the certificate id through the
 * getOriginCertID it inherits from the show command, sends the delete under the instance's CRN,
 * and reports only success.
 */
#include "plugin/commands/origin_certificates/origin_certificates.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::origin_certificates {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata originCertificsteDelete::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "origin-certificate-delete",
      .ArgsUsage =
          std::vector<std::string>{t.ARGS_USAGE_DOMAIN, T("CERT_ID is the id of Origin Certificate.")},
      .Description = T("Delete an origin certificate."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, ARGS_CERT, "[--instance INSTANCE_NAME]"},
      .Flags = GetOptionInstance(),
  };
}

void originCertificsteDelete::Run(cli::Context& c) {
  // SetCrn is used instead of ParseOptionsInstanceAndOutput because this command's flags carry
  // only --instance, with no output format.
  SetCrn();
  auto [zone, id] = getOriginCertID(c);
  Say(T("Deleting origin certificate '{{.CertID}}' for '{{.DomainID}}'...",
        {{"CertID", EntityNameColor(id)}, {"DomainID", EntityNameColor(zone)}}));
  Client->OriginCertificateDelete(GetCrn(), zone, id);
  Ok();
}

}  // namespace quarn::origin_certificates
