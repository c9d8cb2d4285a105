/*
 * Implements dns-record, which fetches and shows one DNS record, along with helpers that the other
 * record commands inherit. Run parses the instance and output options, splits the positional
 * arguments into domain and record id, prints a progress line, asks the client for the record
 * under the instance's CRN, and shows the result after Ok. getDesc builds the JSON help that
 * create and update attach to their input option, one block per record family.
 */
#include "plugin/models/dns_record.hpp"

#include "plugin/commands/dnsrecord/dnsrecord.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::dnsrecord {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view dnsRecord::CommandName() const {
  return "dns-record";
}

command::CommandMetadata dnsRecord::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_DNS_RECORD},
      .Description = T("Get details for a DNS record for a given domain under a service instance."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_DNS_RECORD, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void dnsRecord::Run(cli::Context& c) {
  // This runs before the progress line, so the Instance named there comes from the parsed options.
  ParseOptionsInstanceAndOutput();
  // The pair is ordered domain first and record second, and this binding relies on that order.
  auto [zone, id] = getDnsRecordID(c);
  Say(
      T("Getting DNS Record '{{.DnsRecordID}}' in domain '{{.DomainID}}' for service instance "
        "'{{.ServiceInstanceName}}' ...",
        {{"DnsRecordID", EntityNameColor(id)},
         {"DomainID", EntityNameColor(zone)},
         {"ServiceInstanceName", EntityNameColor(Instance)}}));
  auto answer = Client->DnsRecordShow(GetCrn(), zone, id);
  Ok();
  Show(answer.Result);
}

// The record argument is named here, and the base helper pairs it with the domain id.
std::pair<std::string, std::string> dnsRecord::getDnsRecordID(const cli::Context& c) const {
  return GetArgWithDomainID(constant::ARGS_DNS_RECORD, c);
}

std::string dnsRecord::getDescStart(std::string_view types) const {
  // For example, "MX" gives the translated "For type MX:".
  return T("For type {{.Type}}:", {{"Type", std::string(types)}});
}

std::string dnsRecord::getDesc() const {
  const auto& prefix = constant::JSON_DESC_PREFIX;
  std::string desc = T("The JSON data used to describe a DNS Record.");
  // Every line after the first begins with JSON_DESC_PREFIX. The types listed here are only help
  // text and are not checked against the models below.
  desc += "\n" + prefix +
          T("Supported DNS Record types are: {{.Types}}.",
            {{"Types", "A, AAAA, CNAME, NS, TXT, SPF, MX, LOC, SRV, CAA"}});
  // These six types share one model, models::DnsRecord. MX, LOC, SRV and CAA each get a block from
  // their own model.
  desc += "\n" + prefix + GetJsonDesc(models::DnsRecord{}, getDescStart("A, AAAA, CNAME, NS, TXT, SPF"));
  // Each block ends with a line break, so one empty line parts it from the next.
  desc += prefix + GetJsonDesc(models::DnsRecordMX{}, getDescStart("MX"));
  desc += prefix + GetJsonDesc(models::DnsRecordLOC{}, getDescStart("LOC"));
  desc += prefix + GetJsonDesc(models::DnsRecordSRV{}, getDescStart("SRV"));
  desc += prefix + GetJsonDesc(models::DnsRecordCAA{}, getDescStart("CAA"));
  return desc;
}

}  // namespace quarn::dnsrecord
