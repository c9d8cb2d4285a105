/*
 * Implements dns-record-delete. It takes a domain and a record id, resolves the instance's CRN,
 * prints a progress line, asks the client to delete the record, and then reports Ok without asking
 * for confirmation first.
 */
#include "plugin/commands/dnsrecord/dnsrecord.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::dnsrecord {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view dnsRecordDelete::CommandName() const {
  return "dns-record-delete";
}

command::CommandMetadata dnsRecordDelete::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_DNS_RECORD},
      .Description = T("Delete a DNS record for a given domain of a service instance."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_DNS_RECORD,
                                        constant::USAGE_INSTANCE},
      .Flags = GetOptionInstance(),
  };
}

void dnsRecordDelete::Run(cli::Context& c) {
  // SetCrn is used instead of ParseOptionsInstanceAndOutput because this command has no output
  // option to parse.
  SetCrn();
  auto [zone, id] = getDnsRecordID(c);
  Say(T(
      "Deleting DNS Record '{{.DnsRecord}}' in domain '{{.Domain}}' for service instance '{{.Instance}}' ...",
      {{"DnsRecord", EntityNameColor(id)},
       {"Domain", EntityNameColor(zone)},
       {"Instance", EntityNameColor(Instance)}}));
  // The client's return value, if it has one, is not used. A failure here stops before Ok.
  Client->DnsRecordDelete(GetCrn(), zone, id);
  Ok();
}

}  // namespace quarn::dnsrecord
