/*
 * Implements certificate, which shows one certificate of a domain. Exactly one of --cert-id or
 * --universal must be set, and this is checked before any message or service call. The full list
 * is fetched and searched: by the given id, or with an empty id when --universal is set. A miss
 * produces an error worded for the mode in use.
 */
#include "plugin/commands/certificate/certificate.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/certificate.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::certificate {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata CertShow::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "certificate",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Get details of a given shared, dedicated or custom certificate."),
      .Usage =
          "DNS_DOMAIN_ID (--cert-id CERT_ID | --universal) [-i, --instance INSTANCE_NAME] [--output FORMAT]",
      .Flags =
          {
              cli::StringFlag{.Name = "cert-id",
                              .Usage = T("ID of dedicated or custom certificate."),
                              .Destination = &certID},
              cli::BoolFlag{.Name = "universal",
                            .Usage = T("Show universal certificate details."),
                            .Destination = &universal},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void CertShow::Run(cli::Context& c) {
  SetCrn();
  auto zone = GetDomainID(c);
  // Both flags set is a usage error. Neither set is caught on the next check, so only one mode can
  // reach the lookup.
  if (universal && !certID.empty())
    throw errors::InvalidUsageError(T("Can not set '--universal' and '--cert-id' at the same time."));
  if (!universal && certID.empty())
    throw errors::InvalidUsageError(T("Flag missing. Either '--universal' or '--cert-id' should be given."));
  if (universal) {
    Say(T("Getting details of universal certificate in DNS domain '{{.DomainID}}' ...",
          {{"DomainID", EntityNameColor(zone)}}));
  } else {
    Say(T("Getting details of certificate '{{.CertID}}' in DNS domain '{{.DomainID}}' ...",
          {{"CertID", EntityNameColor(certID)}, {"DomainID", EntityNameColor(zone)}}));
  }
  auto answer = Client->ListCerts(GetCrn(), zone);
  // The service has no lookup by id; an empty id finds the universal pack.
  const auto* pack = answer.Result.Search(certID);
  if (pack == nullptr) {
    if (universal)
      throw errors::InvalidParameter(T("Can not found universal certificate in DNS domain '{{.DomainID}}'.",
                                       {{"DomainID", EntityNameColor(zone)}}));
    throw errors::InvalidParameter(
        T("Can not found certificate with ID '{{.CertID}}' in DNS domain '{{.DomainID}}'.",
          {{"CertID", EntityNameColor(certID)}, {"DomainID", EntityNameColor(zone)}}));
  }
  // `pack` points into `answer.Result`, which is still alive when it is shown.
  Ok();
  Show(*pack);
}

}  // namespace quarn::certificate
