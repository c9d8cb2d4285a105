/*
 * Implements certificate-update, which replaces a custom certificate's data. The domain and
 * certificate id come from the positional arguments. The new data is JSON read through the common
 * input options and converted with NewCustomCertInput. The result is sent and shown. The help text
 * describes the JSON through an empty CertUpdate.
 */
#include "plugin/commands/certificate/certificate.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/certificate.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::certificate {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata CertUpdate::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "certificate-update",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_CERT},
      .Description = T("Update a custom certificate for a DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, ARGS_CERT,
                                        constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(getDesc()),
  };
}

void CertUpdate::Run(cli::Context& c) {
  ParseCommonInputsOptions(true);
  auto [zone, id] = GetArgWithDomainID(ARGS_CERT, c);
  // The same converter as certificate-upload is used, so both commands accept JSON of the same
  // input type.
  auto input = models::NewCustomCertInput(JsonStr);
  Say(T("Updating custom certificate '{{.CertID}}' for DNS domain '{{.DomainID}}' ...",
        {{"CertID", EntityNameColor(id)}, {"DomainID", EntityNameColor(zone)}}));
  auto answer = Client->UpdateCustomCert(GetCrn(), zone, id, input);
  Ok();
  Show(answer.Result);
}

std::string CertUpdate::getDesc() const {
  return GetJsonDesc(models::CertUpdate{}, T("The JSON data used to update a custom certificate."));
}

}  // namespace quarn::certificate
