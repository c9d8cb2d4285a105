/*
 * Implements waf-setting, which shows whether a domain's firewall is on, and ShowSetting, the
 * table that both setting commands print. Run counts the single domain argument, resolves the
 * instance with SetCrn and fetches the setting through the client. It then hands the result to
 * ShowSetting rather than the generic Show.
 */
#include "plugin/commands/waf/waf.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::waf {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view WafSettingShow::CommandName() const {
  return "waf-setting";
}

command::CommandMetadata WafSettingShow::GetMetadata() {
  const auto& t = constant::Translated();
  // The name comes from CommandName, so the command's name string is written once.
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN},
      .Description = T("Display the WAF setting details."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_INSTANCE},
      .Flags = GetOptionInstance(),
  };
}

void WafSettingShow::Run(cli::Context& c) {
  // Counted before the instance is resolved; too many gets no message of its own.
  auto zone = CountedArgs(c, {constant::ARGS_DOMAIN}, "")[0];
  SetCrn();
  Say(T("Displaying WAF setting of domain '{{.DomainID}}' ...", {{"DomainID", EntityNameColor(zone)}}));
  auto answer = Client->WafSettingShow(GetCrn(), zone);
  Ok();
  ShowSetting(*UI, answer.Result);
}

void ShowSetting(sdk::terminal::UI& ui, const models::WafSetting& setting) {
  const auto& c = constant::Translated();
  // The detail table collects both rows and prints only at Print, after every Add.
  auto table = models::display::DetailTable(ui);
  table->Add(c.ID, setting.ID);
  table->Add(c.MODE, models::display::Lookup(c.DISPLAY_SWITCH_MAP, setting.Mode));
  table->Print();
}

}  // namespace quarn::waf
