/*
 * Implements dns-records, which lists one page of a domain's records. GetMetadata binds every
 * option straight to a member of this object through Destination, so the options write into the
 * same object whose Run later reads them. Run parses the instance and output options, takes the
 * domain as the only positional argument, and passes all filters, ordering and paging to the
 * client in one call. The result is then shown.
 */
#include "plugin/commands/dnsrecord/dnsrecord.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::dnsrecord {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view dnsRecords::CommandName() const {
  return "dns-records";
}

command::CommandMetadata dnsRecords::GetMetadata() {
  const auto& t = constant::Translated();
  // The values are the service's: the command sends whatever it is given.
  std::vector<cli::Flag> flags = {
      cli::StringFlag{
          .Name = "type", .Usage = T("Type of DNS records to display."), .Destination = &recordType},
      cli::StringFlag{.Name = "name", .Usage = T("Value of name field to filter by."), .Destination = &name},
      cli::StringFlag{
          .Name = "content", .Usage = T("Value of content field to filter by."), .Destination = &content},
      cli::IntFlag{.Name = "page", .Usage = t.F_PAGE_USAGE, .Value = 1, .Destination = &page},
      cli::IntFlag{.Name = "per-page",
                   .Usage = T("Maximum number of DNS records per page."),
                   .Value = 20,
                   .Destination = &perPage},
      cli::StringFlag{
          .Name = "order",
          .Usage = constant::ValidValuesForKeyInString(T("Field by which to order list of DNS records."),
                                                       {"type", "name", "content", "ttl", "proxied"}),
          .Destination = &order},
      cli::StringFlag{
          .Name = "direction",
          .Usage = constant::ValidValuesForKeyInString(
              T("Direction in which to order results [ascending/descending order]."), {"asc", "desc"}),
          .Destination = &direction},
      cli::StringFlag{.Name = "match",
                      .Usage = constant::ValidValuesForKeyInString(
                          T("Whether to match all or atleast one search parameter."), {"any", "all"}),
                      .Destination = &match},
      FlagInstance(),
      FlagOutput(),
  };
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN},
      .Description = T("List all DNS records for a given domain of a service instance."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_OPTIONS},
      .Flags = std::move(flags),
  };
}

void dnsRecords::Run(cli::Context& c) {
  // This passes false because this command reads no JSON, and none of the common input options are
  // among its flags.
  ParseCommonInputsOptions(false);
  auto zone = GetDomainID(c);
  Say(T("Getting DNS Records in domain '{{.Domain}}' for service instance '{{.Instance}}' ...",
        {{"Domain", EntityNameColor(zone)}, {"Instance", EntityNameColor(Instance)}}));
  // Filters that were not given reach the client as empty strings. The arguments are positional,
  // so their order must follow the client's parameter list.
  auto answer = Client->DnsRecordsList(GetCrn(), zone, recordType, name, content, order, direction, match,
                                       page, perPage);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::dnsrecord
