/*
 * Implements certificate-order, which orders a certificate pack for a domain. With --hostnames the
 * pack is "dedicated_custom" for exactly the names given. Without them the domain's name is
 * fetched and the pack becomes "dedicated" for the name and its wildcard. A refusal from the
 * service is turned into a plain error carrying its first reason. An answer without success is
 * treated as no order at all.
 */
#include <stdexcept>
#include <string>
#include <string_view>

#include "plugin/api/quarn_client.hpp"
#include "plugin/commands/certificate/certificate.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/certificate.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::certificate {

using i18n::T;
using sdk::terminal::EntityNameColor;

namespace {

// True for an empty string or one made only of whitespace. For example, "" and " \t" are blank,
// while "a" is not.
bool Blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

std::string NoReason() {
  return T("The service did not order the certificate pack and gave no reason.");
}

}  // namespace

std::string_view CertOrder::CommandName() const {
  return "certificate-order";
}

command::CommandMetadata CertOrder::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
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
  for (const auto& host : hosts)
    if (Blank(host))
      throw errors::InvalidValue(host, "--hostnames", T("A host name can not be empty or blank."));
  // This default holds only when host names were given; the branch below replaces it.
  std::string packType = "dedicated_custom";
  if (hosts.empty()) {
    auto name = Client->GetDomainName(GetCrn(), zone);
    // A pack for "" and "*." would be paid for and secure nothing.
    if (Blank(name))
      throw std::runtime_error(
          T("The name of DNS domain '{{.DomainID}}' is unknown: the service did not give it. No certificate "
            "pack was ordered.",
            {{"DomainID", EntityNameColor(zone)}}));
    // For the name "example.com" this gives {"example.com", "*.example.com"}.
    hosts = {name, "*." + name};
    packType = "dedicated";
  }
  Say(T("Ordering certificate pack for DNS domain '{{.DomainID}}' ...",
        {{"DomainID", EntityNameColor(zone)}}));
  models::CertificatePackResponse answer;
  try {
    // A RefusalError is rethrown in one of three ways. With no errors listed it becomes
    // NoReason(). If the first message is empty, the original exception is rethrown. Otherwise
    // that message becomes a runtime_error.
    answer = Client->OrderCert(GetCrn(), zone, packType, hosts);
  } catch (const api::RefusalError& e) {
    // An order refused is told by the service's first reason, as it gave it.
    if (e.Errors.empty()) throw std::runtime_error(NoReason());
    if (e.Errors.front().Message.empty()) throw;
    throw std::runtime_error(e.Errors.front().Message);
  }
  // An answer without a success member orders nothing either.
  if (!answer.Success) throw std::runtime_error(NoReason());
  Ok();
  Say(T("Certificate pack is ordered successfully."));
  Show(answer.Result);
}

}  // namespace quarn::certificate
