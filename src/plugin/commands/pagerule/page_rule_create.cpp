/*
 * Creates a page rule from JSON input. The usage text of --json-str comes from getDesc, which
 * shares JsonDesc with the update command, and Run sends JsonStr to the service exactly as the
 * user gave it.
 */
#include "plugin/commands/pagerule/pagerule.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::pagerule {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata PageRuleCreate::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "page-rule-create",
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("Create a page rule of the DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(getDesc()),
  };
}

std::string PageRuleCreate::getDesc() const {
  return JsonDesc(*this);
}

void PageRuleCreate::Run(cli::Context& c) {
  // This passes true because the usage marks the JSON input options as required for this command.
  ParseCommonInputsOptions(true);
  auto zone = GetDomainID(c);
  Say(T("Creating page rule for domain '{{.Domain}}' ...", {{"Domain", EntityNameColor(zone)}}));
  auto answer = Client->PageRuleCreate(GetCrn(), zone, JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::pagerule
