/*
 * Implements domain-resume on top of DomainPause, which does all the work through its shared run
 * with the paused value set to false.
 */
#include "plugin/commands/domain/domain.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::domain {

std::string_view DomainResume::CommandName() const {
  return "domain-resume";
}

command::CommandMetadata DomainResume::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = i18n::T("Resume the given domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

// false selects the resume text and unpauses the domain.
void DomainResume::Run(cli::Context& c) {
  run(c, false);
}

}  // namespace quarn::domain
