/*
 * Implements certificates, which lists every certificate of a domain. An empty list is reported in
 * a message instead of an empty table. Ok is shown in both cases.
 */
#include "plugin/commands/certificate/certificate.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/certificate.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::certificate {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view CertificateList::CommandName() const {
  return "certificates";
}

command::CommandMetadata CertificateList::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("List all certificates for a given DNS domain, including shared, dedicated and custom "
                       "certificates."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void CertificateList::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto zone = GetDomainID(c);
  Say(T("Retrieving certificates for DNS domain '{{.DomainID}}' ...", {{"DomainID", EntityNameColor(zone)}}));
  auto answer = Client->ListCerts(GetCrn(), zone);
  // The entries decide: the paging block may be missing or count none while packs are listed.
  if (!answer.Result.empty()) {
    Show(answer.Result);
  } else {
    Say(T("No certificates exist for DNS domain '{{.DomainID}}'.", {{"DomainID", EntityNameColor(zone)}}));
  }
  // Ok comes after the list or the "none" message, unlike the commands that show Ok before their
  // result.
  Ok();
}

}  // namespace quarn::certificate
