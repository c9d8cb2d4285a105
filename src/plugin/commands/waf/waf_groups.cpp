/*
 * Implements waf-groups, which lists one page of a package's groups. The --page and --per-page
 * flags write straight into the command's page and perPage members, and both values reach the
 * client unchecked.
 */
#include "plugin/commands/waf/waf.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::waf {

using i18n::T;
using sdk::terminal::EntityNameColor;

// The flags are built here rather than taken from GetOptionsInstanceAndOutput, so the instance and
// output flags are added by hand after the paging ones.
command::CommandMetadata WafGroupList::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "waf-groups",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_WAF_PACKAGE_ID},
      .Description = T("List all WAF groups of the package."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_WAF_PACKAGE_ID, "[--page PAGE]",
                                        "[--per-page NUM]", constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags =
          {
              cli::IntFlag{.Name = "page", .Usage = t.F_PAGE_USAGE, .Value = 1, .Destination = &page},
              // The bounds are the service's to enforce: the value goes as given.
              cli::IntFlag{.Name = "per-page",
                           .Usage = T("Number of groups per page.") + constant::SPACE +
                                    T("The min value is 5 and max value is 1000."),
                           .Value = 50,
                           .Destination = &perPage},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void WafGroupList::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  // GetArgWithDomainID yields the domain and the package id; this command does not go through
  // CountedArgs.
  auto [zone, package] = GetArgWithDomainID(constant::ARGS_WAF_PACKAGE_ID, c);
  Say(T("Listing all WAF groups of package '{{.PackageID}}' ...", {{"PackageID", EntityNameColor(package)}}));
  // Without flags the page is 1 and the size is 50. Passing --page 3 alone asks for page 3 at 50
  // groups per page.
  auto answer = Client->WafGroupList(GetCrn(), zone, package, page, perPage);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::waf
