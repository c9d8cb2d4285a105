/*
 * Implements dns-record-create. The domain is the only positional argument and the record comes as
 * JSON from the common input options; the client creates the record under the instance's CRN, and
 * the service's answer is shown. The help for the JSON option is dnsRecord's getDesc.
 */
#include "plugin/commands/dnsrecord/dnsrecord.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::dnsrecord {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view dnsRecordCreate::CommandName() const {
  return "dns-record-create";
}

command::CommandMetadata dnsRecordCreate::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Create a DNS record for a given domain of a service instance."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(getDesc()),
  };
}

void dnsRecordCreate::Run(cli::Context& c) {
  // This passes true, as update does. The listing command passes false, and it sends no JSON.
  ParseCommonInputsOptions(true);
  auto zone = GetDomainID(c);
  Say(T("Creating DNS Records in domain '{{.Domain}}' for service instance '{{.Instance}}' ...",
        {{"Domain", EntityNameColor(zone)}, {"Instance", EntityNameColor(Instance)}}));
  // JsonStr goes to the client exactly as given, and the command does not check it against any
  // record type.
  auto answer = Client->DnsRecordCreate(GetCrn(), zone, JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::dnsrecord
