/*
 * Implements domains as a command of the second model. NewDomainsCommand builds that command
 * around a new Domains object that holds the paging options, instance and output. GetMetadata
 * builds it without a context only to read its metadata. Run builds it with the live context and
 * hands it to RunFromSecondModel, whose PreRun step sets the object up and parses its options
 * before the listing runs.
 */
#include <memory>
#include <stdexcept>

#include "plugin/commands/domain/domain.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::domain {

using i18n::T;

posix::Command NewDomainsCommand(context::QuarnContext* run) {
  // The options fill this object, not the registered one; the commands'
  // steps share it and keep it alive.
  auto fresh = std::make_shared<Domains>();
  fresh->Name = std::string(fresh->CommandName());
  fresh->Usage = std::vector<std::string>{"[--instance INSTANCE_NAME]", "[--output FORMAT]"};

  posix::Command cmd;
  cmd.Use = fresh->Name;
  // This reads the text that Register sets, so Register must run before any command is built.
  cmd.Short = _DOMAINS_SHORT;
  cmd.Long = fresh->Long();
  cmd.Args = fresh->None();
  cmd.SilenceErrors = true;
  cmd.SilenceUsage = true;
  cmd.Flags().SortFlags = false;
  // These bind to the new object's members with defaults of 1 and 20, unlike the zero initialisers
  // in the class.
  cmd.Flags().Int("page", "", &fresh->page, 1, constant::Translated().F_PAGE_USAGE);
  cmd.Flags().Int("per-page", "", &fresh->per_page, 20, fresh->FlagUsage(_PER_PAGE_USAGE, 5, 20));
  fresh->AddFlagInstance(cmd);
  fresh->AddFlagOutput(cmd);

  // The null check fires only when a command built for metadata is run, and it stops the run
  // before any request is made.
  cmd.PreRun = [fresh, run] {
    if (run == nullptr) throw std::logic_error("domains: no instance context to run in");
    // Setup must come before the options are parsed, because parsing and GetCrn work on the
    // attached context.
    fresh->Setup(*run);
    fresh->ParseOptionsInstanceAndOutput();
  };
  // Only the new object is captured; the registered Domains object's page and per_page are never
  // read on this path.
  cmd.Run = [fresh] {
    Domains& d = *fresh;
    d.Say(T("Listing domains for service instance '{{.InstanceName}}' ...",
            {{"InstanceName", sdk::terminal::EntityNameColor(d.Instance)}}));
    // Page and size go to the service as given; it judges them.
    auto answer = d.Client->Domains(d.GetCrn(), d.page, d.per_page);
    d.Ok();
    d.Show(answer.Result);
  };
  return cmd;
}

std::string_view Domains::CommandName() const {
  return "domains";
}

command::CommandMetadata Domains::GetMetadata() {
  // nullptr is enough here because reading the metadata never calls PreRun.
  return GetMetadataFromSecondModel(NewDomainsCommand(nullptr));
}

void Domains::Run(cli::Context& c) {
  // A new command is built on each run, so options from one run cannot carry over into the next.
  auto cmd = NewDomainsCommand(Context);
  RunFromSecondModel(c, cmd);
}

}  // namespace quarn::domain
