/*
 * Implements domain-pause and the shared run that domain-resume calls as well. run parses the
 * instance and output options, reads the domain id, prints a pause or resume progress line, sends
 * the paused value to the client's DomainUpdate, and shows the updated domain.
 */
#include "plugin/commands/domain/domain.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::domain {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view DomainPause::CommandName() const {
  return "domain-pause";
}

command::CommandMetadata DomainPause::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("Pause the given domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void DomainPause::Run(cli::Context& c) {
  run(c, true);
}

// The flag chooses only the progress text and the value sent; every other step is the same for
// pause and resume.
void DomainPause::run(cli::Context& c, bool pause) {
  ParseOptionsInstanceAndOutput();
  std::string id = GetDomainID(c);
  support::TemplateValues values{{"Domain", EntityNameColor(id)}, {"Instance", EntityNameColor(Instance)}};
  Say(pause ? T("Pausing domain '{{.Domain}}' for service instance '{{.Instance}}'...", values)
            : T("Resuming domain '{{.Domain}}' for service instance '{{.Instance}}'...", values));
  // true pauses the domain and false resumes it; the value is passed to the client unchanged.
  auto answer = Client->DomainUpdate(GetCrn(), id, pause);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::domain
