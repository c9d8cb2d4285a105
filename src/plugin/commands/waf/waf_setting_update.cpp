/*
 * Implements waf-setting-update, which turns a domain's firewall on or off. The user types
 * waf-enable or waf-disable. Run counts the two arguments, resolves the instance and maps the
 * typed word through kSettingValues to the value it sends. It then prints the updated setting with
 * ShowSetting.
 */
#include <map>
#include <string>

#include "plugin/commands/waf/waf.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::waf {
namespace {

// The words the user types and the setting values they send.
const std::map<std::string, std::string> kSettingValues = {{"waf-enable", "on"}, {"waf-disable", "off"}};

}  // namespace

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata WafSettingUpdate::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "waf-setting-update",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_WAF_MODE},
      .Description = T("Update WAF setting."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_WAF_MODE, constant::USAGE_INSTANCE},
      .Flags = GetOptionInstance(),
  };
}

void WafSettingUpdate::Run(cli::Context& c) {
  // Counted before the instance is resolved; the value is judged after it.
  auto args = CountedArgs(c, {constant::ARGS_DOMAIN, constant::ARGS_WAF_MODE}, "");
  const auto& zone = args[0];
  SetCrn();
  // This is an exact key lookup: "waf-enable" sends "on", while typing "on" itself or "WAF-ENABLE"
  // finds no key and is rejected.
  auto value = kSettingValues.find(args[1]);
  if (value == kSettingValues.end()) throw errors::InvalidUsageError("Invalid WAF setting value");
  Say(T("Updating WAF setting of domain '{{.DomainID}}' ...", {{"DomainID", EntityNameColor(zone)}}));
  // Sends the mapped value, never the word the user typed.
  auto answer = Client->WafSettingUpdate(GetCrn(), zone, value->second);
  Ok();
  UI->Say(T("WAF setting was updated successfully."));
  ShowSetting(*UI, answer.Result);
}

}  // namespace quarn::waf
