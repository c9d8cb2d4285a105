/*
 * Deletes one page rule. Run reads the domain id and the rule id with GetPageRuleArgs, calls the
 * delete under the instance's CRN, and after Ok prints a line naming the rule id the user typed.
 */
#include "plugin/commands/pagerule/pagerule.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::pagerule {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata PageRuleDelete::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "page-rule-delete",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_PAGE_RULE},
      .Description = T("Delete a page rule of the DNS domain."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_PAGE_RULE, constant::USAGE_INSTANCE},
      .Flags = GetOptionInstance(),
  };
}

void PageRuleDelete::Run(cli::Context& c) {
  // Only SetCrn is called because the flags hold just --instance, and the command prints no result
  // in a chosen format.
  SetCrn();
  auto [zone, id] = GetPageRuleArgs(*this, c);
  Say(T("Deleting page rule '{{.PageRuleID}}' ...", {{"PageRuleID", EntityNameColor(id)}}));
  // The answer names a rule too; the line below names the one the user typed.
  Client->PageRuleDelete(GetCrn(), zone, id);
  Ok();
  Say(T("Page rule '{{.PageRuleID}}' was deleted.", {{"PageRuleID", EntityNameColor(id)}}));
}

}  // namespace quarn::pagerule
