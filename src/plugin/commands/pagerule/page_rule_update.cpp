/*
 * Replaces a page rule with JSON input. Run reads the domain id and the rule id, sends JsonStr as
 * given to the update call under the instance's CRN, and prints the rule the service returns. Its
 * help text comes from the same JsonDesc that create uses.
 */
#include "plugin/commands/pagerule/pagerule.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::pagerule {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata PageRuleUpdate::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "page-rule-update",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_PAGE_RULE},
      .Description = T("Update the page rule of the DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_PAGE_RULE,
                                        constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(getDesc()),
  };
}

std::string PageRuleUpdate::getDesc() const {
  return JsonDesc(*this);
}

void PageRuleUpdate::Run(cli::Context& c) {
  // As with create, this passes true because the usage marks the JSON input options as required.
  ParseCommonInputsOptions(true);
  auto [zone, id] = GetPageRuleArgs(*this, c);
  Say(T("Updating page rule '{{.PageRuleID}}' ...", {{"PageRuleID", EntityNameColor(id)}}));
  auto answer = Client->PageRuleUpdate(GetCrn(), zone, id, JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::pagerule
