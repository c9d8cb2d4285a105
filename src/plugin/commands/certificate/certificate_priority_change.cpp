/*
 * Implements certificate-priority-change, which reorders a domain's custom certificates. The
 * common input options supply JSON text in JsonStr. Run converts it into priority-update inputs,
 * sends them and shows the service's result. getDesc describes the expected JSON from an empty
 * CertPriorityUpdate and feeds the input flags' help.
 */
#include "plugin/commands/certificate/certificate.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/certificate.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::certificate {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata CertPriorityChange::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "certificate-priority-change",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Change custom certificates' priority for a given DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(getDesc()),
  };
}

void CertPriorityChange::Run(cli::Context& c) {
  ParseCommonInputsOptions(true);
  auto zone = GetDomainID(c);
  // JsonStr is read only after ParseCommonInputsOptions has run, so the input must be parsed
  // first.
  auto inputs = models::NewCertPriorityUpdateInputs(JsonStr);
  Say(T("Re-prioritizing custom certificates for DNS domain '{{.DomainID}}' ...",
        {{"DomainID", EntityNameColor(zone)}}));
  auto answer = Client->CustomCertsPriorityUpdate(GetCrn(), zone, inputs);
  Ok();
  Show(answer.Result);
}

// Called from GetMetadata, so the JSON description is built each time the metadata is requested.
std::string CertPriorityChange::getDesc() const {
  return GetJsonDesc(models::CertPriorityUpdate{},
                     T("The JSON data used to change the custom certificates' priority."));
}

}  // namespace quarn::certificate
