/*
 * Implements waf-group-mode-set, which turns a group on or off. It checks for exactly four
 * positional arguments and rejects a mode outside supported_waf_group_mode before any request. It
 * then sends the update through the client and prints a success line followed by the updated
 * group.
 */
#include "plugin/commands/waf/waf.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::waf {

using i18n::T;
using sdk::terminal::EntityNameColor;

// The mode is the fourth positional argument, not a flag, so its help shows no list of valid
// values, unlike the flags of waf-package-set.
command::CommandMetadata WafGroupUpdate::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "waf-group-mode-set",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_WAF_PACKAGE_ID,
                                            t.ARGS_USAGE_WAF_GROUP_ID, t.ARGS_USAGE_WAF_GROUP_MODE},
      .Description = T("Update WAF group mode."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_WAF_PACKAGE_ID,
                                        constant::ARGS_WAF_GROUP_ID, constant::ARGS_WAF_GROUP_MODE,
                                        constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void WafGroupUpdate::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto args = CountedArgs(c,
                          {constant::ARGS_DOMAIN, constant::ARGS_WAF_PACKAGE_ID, constant::ARGS_WAF_GROUP_ID,
                           constant::ARGS_WAF_GROUP_MODE},
                          T("Too many inputs."));
  const auto& zone = args[0];
  const auto& package = args[1];
  const auto& group = args[2];
  const auto& mode = args[3];
  // The mode is checked only after counting, so a missing argument is reported by name rather than
  // as a bad mode. A mode such as "enable" fails here with no request made.
  if (!utils::ContainsInStringSlices(supported_waf_group_mode, mode))
    throw errors::InvalidUsageError("Invalid WAF group mode.");
  Say(T("Setting WAF group '{{.GroupID}}' mode to '{{.Mode}}' for package '{{.PackageID}}' ...",
        {{"GroupID", EntityNameColor(group)},
         {"Mode", EntityNameColor(mode)},
         {"PackageID", EntityNameColor(package)}}));
  // The mode goes to the client exactly as typed, for example "on", with no mapping, unlike
  // waf-setting-update.
  auto answer = Client->WafGroupUpdate(GetCrn(), zone, package, group, mode);
  Ok();
  Say(T("WAF group mode was updated successfully."));
  Show(answer.Result);
}

}  // namespace quarn::waf
