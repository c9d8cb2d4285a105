/*
 * Implements `firewalls`, which lists one page of the rules of one kind. Run rejects positional
 * arguments and per-page values below 5, parses the common inputs and runs the kind step. It then
 * sends the paging to FirewallsList as a JSON filter string and shows the Result. page and perPage
 * are bound to their flags in GetMetadata, so their defaults of 0 and 20 apply when the options
 * are omitted.
 */
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "plugin/commands/firewall/firewall.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::firewall {
namespace {

// The smallest page the service lists, as the option's help says.
constexpr std::int64_t kMinPerPage = 5;

}  // namespace

using i18n::N;
using i18n::T;

std::string_view list::CommandName() const {
  return constant::COMMAND_FIREWALL_LIST;
}

command::CommandMetadata list::GetMetadata() {
  std::vector<cli::Flag> flags = {
      FlagType(T("Type of firewall rules to list."), supportedFirewallTypes()),
      FlagDomain(true, &domainID),
      FlagPage(page),
      FlagPerPage(perPage),
      FlagInstance(),
      FlagOutput(),
  };
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .Description = T("List firewall rules."),
      .Usage = std::vector<std::string>{constant::USAGE_TYPE, constant::USAGE_DOMAIN_OPTIONAL,
                                        constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = std::move(flags),
  };
}

void list::Run(cli::Context& c) {
  CheckNoArgs(c);
  // This check runs before the progress line, so a bad value causes no request and no message.
  // Example: --per-page 3 fails and 5 passes; the error quotes the value as it was typed.
  if (perPage < kMinPerPage)
    throw errors::InvalidValue(c.Typed("per-page"), "--per-page",
                               T("It must be at least {{.Min}}.", {{"Min", kMinPerPage}}));
  ParseCommonInputsOptions(false);
  checkType({
      .accessDomain = N("Getting Firewall access rules for domain '{{.Domain}}' ..."),
      .accessInstance = N("Getting Firewall access rules for service instance '{{.Instance}}' ..."),
      .userAgent = N("Getting Firewall user agent blocking rules for domain '{{.Domain}}' ..."),
      .lockdown = N("Getting Firewall lockdowns rules for domain '{{.Domain}}' ..."),
  });
  // The paging goes to the service as the list filter. Page 0, the option's
  // default, is no page number: the service then answers its first page.
  nlohmann::ordered_json filter = {{"per_page", perPage}};
  // Example: perPage 20 and page 0 dump to {"per_page":20}, and page 3 gives
  // {"per_page":20,"page":3}, because ordered_json keeps insertion order. Negative pages are left
  // out as well.
  if (page > 0) filter["page"] = page;
  auto answer = Client->FirewallsList(Type, GetCrn(), domainID, filter.dump());
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::firewall
