/*
 * Implements dns-record-update. It takes a domain and a record id as positional arguments and the
 * new record as JSON from the common input options, sends all three under the instance's CRN, and
 * shows the record that the service returns. Its help text for the JSON input is the same getDesc
 * that create uses.
 */
#include "plugin/commands/dnsrecord/dnsrecord.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::dnsrecord {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view dnsRecordUpdate::CommandName() const {
  return "dns-record-update";
}

command::CommandMetadata dnsRecordUpdate::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_DNS_RECORD},
      .Description = T("Update a DNS record for a given domain of a service instance."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_DNS_RECORD,
                                        constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(getDesc()),
  };
}

void dnsRecordUpdate::Run(cli::Context& c) {
  // This passes true, as create does, because this command also sends JsonStr.
  ParseCommonInputsOptions(true);
  auto [zone, id] = getDnsRecordID(c);
  Say(T(
      "Updating DNS Record '{{.DnsRecord}}' in domain '{{.Domain}}' for service instance '{{.Instance}}' ...",
      {{"DnsRecord", EntityNameColor(id)},
       {"Domain", EntityNameColor(zone)},
       {"Instance", EntityNameColor(Instance)}}));
  // The JSON is sent unread. The record id and domain come from the positional arguments, not from
  // the JSON.
  auto answer = Client->DnsRecordUpdate(GetCrn(), zone, id, JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::dnsrecord
