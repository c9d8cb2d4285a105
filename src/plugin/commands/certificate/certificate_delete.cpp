/*
 * Implements certificate-delete for a pack or custom certificate of a domain. Run takes the domain
 * and certificate id arguments and lists the domain's certificates to find the entry and its Type.
 * It asks for confirmation unless -f/--force is set, then deletes by zone, type and id. An id
 * missing from the list fails before any question is asked.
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

std::string_view CertDelete::CommandName() const {
  return "certificate-delete";
}

command::CommandMetadata CertDelete::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_CERT},
      .Description = T("Delete a dedicated or custom certificate."),
      .Usage = "DNS_DOMAIN_ID CERT_ID [-i, --instance INSTANCE_NAME] [-f, --force]",
      .Flags =
          {
              cli::BoolFlag{.Name = "f, force",
                            .Usage = T("Attempt to delete certificate without prompting for confirmation."),
                            .Destination = &Force},
              FlagInstance(),
          },
  };
}

void CertDelete::Run(cli::Context& c) {
  SetCrn();
  // The certificate id is a positional argument after the domain, named by ARGS_CERT.
  auto [zone, id] = GetArgWithDomainID(ARGS_CERT, c);
  // The pack's type decides where it is deleted, so it is looked up first.
  auto answer = Client->ListCerts(GetCrn(), zone);
  // `pack` points into `answer.Result`, so it stays valid only while `answer` lives, which is
  // until the end of Run.
  const auto* pack = answer.Result.Search(id);
  if (pack == nullptr)
    throw errors::InvalidParameter(
        T("Can not found certificate with ID '{{.CertID}}' in DNS domain '{{.DomainID}}'.",
          {{"CertID", EntityNameColor(id)}, {"DomainID", EntityNameColor(zone)}}));
  // With --force the prompt is skipped. Otherwise a "no" ends the run without deleting and without
  // Ok.
  if (!Force && !Prompt(T("Are you sure you want to delete this certificate?"))) return;
  Say(T("Deleting certificate '{{.CertID}}' for DNS domain '{{.DomainID}}' ...",
        {{"CertID", EntityNameColor(id)}, {"DomainID", EntityNameColor(zone)}}));
  // The Type comes from the listed entry, not from the user, so the delete call matches how the
  // service listed it.
  Client->DeleteCert(GetCrn(), zone, pack->Type, id);
  Ok();
  Say(T("Certificate '{{.CertID}}' was deleted successfully.", {{"CertID", EntityNameColor(id)}}));
}

}  // namespace quarn::certificate
