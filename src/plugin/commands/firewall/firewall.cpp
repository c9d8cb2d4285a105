/*
 * Implements the `firewall` command, which shows one rule, and the helpers its subclasses share:
 * the domain, page and per-page flags, the rule-ID argument, the kind step and the JSON option
 * usage. Run reads the rule ID and parses the instance and output options. It then lets checkType
 * validate "-t" and "-d" and print the progress line, fetches the rule with FirewallShow and shows
 * its Result. checkType reads Type and domainID from the flags, and reads Instance for the
 * progress line, so each Run parses its options before calling it.
 */
#include "plugin/commands/firewall/firewall.hpp"

#include <stdexcept>

#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::firewall {

using i18n::N;
using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view firewall::CommandName() const {
  return "firewall";
}

// FlagDomain(true, ...) only leaves the instance-level note out of the usage; checkType alone
// decides whether an empty domain is accepted.
command::CommandMetadata firewall::GetMetadata() {
  std::vector<cli::Flag> flags = {
      FlagType(T("Type of firewall settings to check."), supportedFirewallTypes()),
      FlagDomain(true, &domainID),
      FlagInstance(),
      FlagOutput(),
  };
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_FIREWALL_RULE},
      .Description = T("Get details of a firewall rule settings."),
      .Usage = std::vector<std::string>{constant::ARGS_FIREWALL_RULE, constant::USAGE_TYPE,
                                        constant::USAGE_DOMAIN_OPTIONAL, constant::USAGE_OPTIONS},
      .Flags = std::move(flags),
  };
}

// The rule ID is read before the options are parsed, so an argument error from GetOnlyArg is
// reported first; delete_ uses the opposite order.
void firewall::Run(cli::Context& c) {
  auto id = getFirewallRuleID(c);
  ParseOptionsInstanceAndOutput();
  checkType(
      {
          .accessDomain = N("Getting Firewall access rule '{{.Firewall}}' for domain '{{.Domain}}' ..."),
          .accessInstance =
              N("Getting Firewall access rule '{{.Firewall}}' for service instance '{{.Instance}}' ..."),
          .userAgent =
              N("Getting Firewall user agent blocking rule '{{.Firewall}}' for domain '{{.Domain}}' ..."),
          .lockdown = N("Getting Firewall lockdowns rule '{{.Firewall}}' for domain '{{.Domain}}' ..."),
      },
      id);
  models::FirewallResponse answer;
  // FirewallShow fills answer in place, and Ok and Show are reached only if it returns without
  // throwing.
  Client->FirewallShow(Type, GetCrn(), domainID, id, answer);
  Ok();
  Show(answer.Result);
}

// Example: with required false the usage is "DNS Domain ID." plus a space and the instance-level
// note; with true it is just "DNS Domain ID.". A null destination binds the flag to nothing.
cli::Flag firewall::FlagDomain(bool required, std::string* destination) {
  std::string usage = T("DNS Domain ID.");
  if (!required) usage.append(" ").append(T("If not set, this is an instance level firewall access rule."));
  return cli::StringFlag{.Name = "d, domain", .Usage = usage, .Destination = destination};
}

cli::Flag firewall::FlagPage(std::int64_t& destination) {
  return cli::IntFlag{
      .Name = "page", .Usage = constant::Translated().F_PAGE_USAGE, .Value = 0, .Destination = &destination};
}

// The default of 20 appears in the help; list::Run rejects values below 5 before it sends any
// request.
cli::Flag firewall::FlagPerPage(std::int64_t& destination) {
  return cli::IntFlag{.Name = "per-page",
                      .Usage = T("Maximum number of access rules per page. The minimum value is 5."),
                      .Value = 20,
                      .Destination = &destination};
}

std::string firewall::getFirewallRuleID(const cli::Context& c) const {
  return GetOnlyArg(constant::ARGS_FIREWALL_RULE, c);
}

// Example: Type equal to FW_ACCESS_RULES with no "-d" picks accessInstance. FW_UA_RULES with no
// "-d" throws InputMissing("-d DNS_DOMAIN_ID") before anything is printed. An empty Type fails
// first, and any other value throws a runtime_error that names it.
void firewall::checkType(const ProgressLines& lines, const std::string& ruleID) {
  if (Type.empty()) throw errors::InputMissing("-t TYPE");
  const char* line = nullptr;
  if (Type == constant::FW_ACCESS_RULES) {
    line = domainID.empty() ? lines.accessInstance : lines.accessDomain;
  } else if (Type == constant::FW_UA_RULES || Type == constant::FW_LD) {
    if (domainID.empty()) throw errors::InputMissing("-d DNS_DOMAIN_ID");
    line = Type == constant::FW_UA_RULES ? lines.userAgent : lines.lockdown;
  } else {
    throw std::runtime_error(T("Unknow Firewall type {{.Type}}", {{"Type", EntityNameColor(Type)}}));
  }
  // The chosen template goes to T with all three values, and each template uses only the
  // placeholders it names.
  Say(T(line, {{"Domain", EntityNameColor(domainID)},
               {"Instance", EntityNameColor(Instance)},
               {"Firewall", EntityNameColor(ruleID)}}));
}

std::string firewall::jsonStrUsage(const std::string& command) const {
  return describer::JsonStrUsage(T("The JSON data describing a firewall rule."), command);
}

}  // namespace quarn::firewall
