#include <stdexcept>

#include "plugin/commands/certificate/certificate.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/certificate.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::certificate {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata CertOrder::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "certificate-order",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Order a certificate pack with an optional list of hostnames for a given DNS domain."),
      .Usage =
          "DNS_DOMAIN_ID [--hostnames host1 --hostnames host2 ...] [-i, --instance INSTANCE_NAME] "
          "[--output FORMAT]",
      .Flags =
          {
              cli::StringSliceFlag{
                  .Name = "hostnames",
                  .Usage = T("Optional valid host names for the certificate packs. Add up to 50 "
                             "custom hostnames - May affect price.")},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void CertOrder::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto zone = GetDomainID(c);
  // Each occurrence is one host name as typed: commas included, no count check.
  auto hosts = c.StringSlice("hostnames");
  std::string packType = "dedicated_custom";
  if (hosts.empty()) {
    auto name = Client->GetDomainName(GetCrn(), zone);
    hosts = {name, "*." + name};
    packType = "dedicated";
  }
  Say(T("Ordering certificate pack for DNS domain '{{.DomainID}}' ...",
        {{"DomainID", EntityNameColor(zone)}}));
  auto answer = Client->OrderCert(GetCrn(), zone, packType, hosts);
  // A refusal with its errors already failed in the client; one without any is still a failure.
  if (!answer.Success)
    throw std::runtime_error(T("The service did not order the certificate pack and gave no reason."));
  Ok();
  Say(T("Certificate pack is ordered successfully."));
  Show(answer.Result);
}

}  // namespace quarn::certificate
