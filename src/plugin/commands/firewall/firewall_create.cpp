#include "plugin/commands/firewall/firewall.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::firewall {

using i18n::N;
using i18n::T;

std::string_view create::CommandName() const {
  return constant::COMMAND_FIREWALL_CREATE;
}

command::CommandMetadata create::GetMetadata() {
  std::vector<cli::Flag> flags = {
      FlagType(T("Type of firewall rule to create."), CreateTypes()),
      FlagDomain(true, &domainID),
      GenerateOptionJsonStr(jsonStrUsage(constant::COMMAND_FIREWALL_CREATE)),
      GenerateOptionJsonFile(),
      FlagInstance(),
      FlagOutput(),
  };
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{},
      .Description = T("Create a new firewall rule."),
      .Usage = std::vector<std::string>{constant::USAGE_TYPE, constant::USAGE_JSON,
                                        constant::USAGE_DOMAIN_OPTIONAL, constant::USAGE_INSTANCE,
                                        constant::USAGE_OUTPUT},
      .Flags = std::move(flags),
  };
}

void create::Run(cli::Context& c) {
  // The domain is an option: a stray argument must not leave a rule meant for
  // a domain to be made for the whole instance.
  CheckNoArgs(c);
  ParseOptionsInstanceAndOutput();
  checkType({
      .accessDomain =
          N("Creating Firewall access rule for domain '{{.Domain}}' in service instance '{{.Instance}}' ..."),
      .accessInstance = N("Creating Firewall access rule for service instance '{{.Instance}}' ..."),
      .userAgent = N("Creating Firewall user agent blocking rule for domain '{{.Domain}}' ..."),
      .lockdown = N("Creating Firewall lockdowns rule for domain '{{.Domain}}' ..."),
  });
  // The JSON input is checked only now, after the progress line.
  ParseCommonInputsOptions(true);
  auto answer = Client->FirewallCreate(Type, GetCrn(), domainID, JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::firewall
