/*
 * Implements certificate-upload, which sends a new custom certificate for a domain. The JSON from
 * the common input options is converted with NewCustomCertInput and uploaded, and the service's
 * result is shown. The help text describes the JSON through an empty models::Certificate.
 */
#include "plugin/commands/certificate/certificate.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/certificate.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::certificate {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata CertUpload::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "certificate-upload",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Upload a custom certificate for a DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(getDesc()),
  };
}

void CertUpload::Run(cli::Context& c) {
  ParseCommonInputsOptions(true);
  auto zone = GetDomainID(c);
  // JsonStr holds the input only after ParseCommonInputsOptions above has run.
  auto input = models::NewCustomCertInput(JsonStr);
  Say(T("Uploading custom certificate for DNS domain '{{.DomainID}}' ...",
        {{"DomainID", EntityNameColor(zone)}}));
  auto answer = Client->UploadCustomCert(GetCrn(), zone, input);
  Ok();
  Show(answer.Result);
}

std::string CertUpload::getDesc() const {
  return GetJsonDesc(models::Certificate{}, T("The JSON data used to upload a custom certificate."));
}

}  // namespace quarn::certificate
