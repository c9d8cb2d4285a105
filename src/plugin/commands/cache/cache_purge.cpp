/*
 * Implements cache-purge, which removes either every cached file of a domain or only the file URLs
 * given. Run parses the instance and output options and resolves the domain id. It then rejects
 * empty --file values and wrong --all/--file combinations before any question is asked. A full
 * purge asks for confirmation unless --force is set. Only then is the purge sent, and the
 * service's answer is shown.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "plugin/commands/cache/cache.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/abort.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::cache {

using i18n::T;
using sdk::terminal::EntityNameColor;

// Also supplies the Name in GetMetadata, so both places use the same command name.
std::string_view CachingPurge::CommandName() const {
  return "cache-purge";
}

command::CommandMetadata CachingPurge::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description =
          T("Clear cached assets file by file or entirely to guarantee served assets are updated."),
      .Usage = std::string("DNS_DOMAIN_ID (--all | --file file1 --file file2...) [--force] [-i, --instance "
                           "INSTANCE_NAME] [--output FORMAT]"),
      .Flags =
          {
              cli::BoolFlag{.Name = "all", .Usage = T("Purging all cached files."), .Destination = &all},
              cli::StringSliceFlag{.Name = "file", .Usage = T("The full file path to purge.")},
              cli::BoolFlag{.Name = "force",
                            .Usage = T("Purging all cached files without prompting for confirmation."),
                            .Destination = &force},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void CachingPurge::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  const std::string domainID = GetDomainID(c);
  // The file list is read from the context because the --file flag has no Destination.
  const std::vector<std::string> files = c.StringSlice("file");
  // An empty value is no file: a script's unset variable must not send a purge of nothing.
  for (const auto& file : files)
    if (file.empty())
      throw errors::InvalidValue(file, "--file", T("It takes the full path of a file to purge."));
  // Exactly one of --all or a file list must be given. Giving neither is reported here; giving
  // both is refused two lines below.
  if (!all && files.empty())
    throw errors::InvalidUsageError(T("Flag missing. Either '--all' or '--file' should be given."));
  // Refused before the question: a user who confirms a purge of everything
  // must not learn only afterwards that nothing could be purged.
  if (all && !files.empty()) throw errors::InvalidUsageError("Can not set '--all' and '--file' together.");
  // Only a purge of everything asks the question. A purge by file never prompts, whatever --force
  // says.
  if (all && !force) {
    bool yes = false;
    // If the prompt throws, the error is rethrown as sdk::Abort carrying the same message.
    try {
      yes = Prompt(T("Are you sure you want to remove all of your cached data on all edge servers?"));
    } catch (const std::exception& e) {
      throw sdk::Abort(e.what());
    }
    // A "no" answer ends the run without contacting the service and without Ok.
    if (!yes) return;
  }
  Say(T("Removing cached data for DNS domain '{{.DomainID}}' ...",
        {{"DomainID", EntityNameColor(domainID)}}));
  // Either `files` is empty with `all` true, or `files` is non-empty with `all` false; the checks
  // above allow no other pair.
  auto answer = Client->CachingPurge(GetCrn(), domainID, files, all);
  Ok();
  // The success message names the id returned by the service, not the one typed.
  Say(T("Cached files for DNS domain '{{.DomainID}}' were removed successfully.",
        {{"DomainID", EntityNameColor(answer.Result.Id)}}));
  Show(answer.Result);
}

}  // namespace quarn::cache
