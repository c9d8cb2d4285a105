/*
 * Lists the origin certificates of one domain. Run takes the domain from the only positional
 * argument, asks the client for the list under the instance's CRN, and prints the result in the
 * format chosen by --output.
 */
#include "plugin/commands/origin_certificates/origin_certificates.hpp"

#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::origin_certificates {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata originCertificstes::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "origin-certificates",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("List all origin certificates for a given DNS domain."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, "[--instance INSTANCE_NAME]", "[--output FORMAT]"},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void originCertificstes::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto zone = GetDomainID(c);
  Say(T("Getting origin certificates for '{{.DomainID}}'...", {{"DomainID", EntityNameColor(zone)}}));
  // The whole list comes from this one call.
  auto answer = Client->OriginCertificatesList(GetCrn(), zone);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::origin_certificates
