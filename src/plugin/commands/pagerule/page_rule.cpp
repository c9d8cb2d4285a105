/*
 * Shows one page rule. Run reads the domain id and the rule id with the package's GetPageRuleArgs,
 * fetches the rule under the instance's CRN, and prints it in the format chosen by --output.
 */
#include "plugin/commands/pagerule/pagerule.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::pagerule {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata PageRuleShow::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "page-rule",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_PAGE_RULE},
      .Description = T("Get details of a page rule."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_PAGE_RULE, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void PageRuleShow::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto [zone, id] = GetPageRuleArgs(*this, c);
  // The progress line names only the rule id, not the domain.
  Say(T("Getting page rule '{{.PageRuleID}}' ...", {{"PageRuleID", EntityNameColor(id)}}));
  auto answer = Client->PageRuleShow(GetCrn(), zone, id);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::pagerule
