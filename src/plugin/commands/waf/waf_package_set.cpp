/*
 * Implements waf-package-set, which changes an OWASP package's sensitivity, its default action
 * mode, or both. The two values arrive through flags bound to the command's members. Run requires
 * at least one of them and checks each one given against its supported list. It then passes both
 * to the client, with an unset flag passed as an empty string, and prints the updated package.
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

// Each flag's help lists its choices from the same vector that Run validates against, so editing a
// vector changes both.
command::CommandMetadata WafPackageUpdate::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "waf-package-set",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_OWASP_PACKAGE_ID},
      .Description = T("Update OWASP Package setting."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_OWASP_PACKAGE_ID,
                                        "[--sensitivity  SENSITIVITY]", "[--action-mode ACTION_MODE]",
                                        constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags =
          {
              cli::StringFlag{
                  .Name = "sensitivity",
                  .Usage = constant::ValidValuesForKeyInString(T("The sensitivity of the firewall package."),
                                                               supported_waf_package_sensitivity),
                  .Destination = &sensitivity},
              cli::StringFlag{
                  .Name = "action-mode",
                  .Usage = constant::ValidValuesForKeyInString(
                      T("The default action that will be taken for rules under the firewall package."),
                      supported_waf_package_action_mode),
                  .Destination = &action_mode},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void WafPackageUpdate::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto [zone, package] = GetArgWithDomainID(constant::ARGS_OWASP_PACKAGE_ID, c);
  // Rejects a call with neither flag, for example `waf-package-set d p`, before any request is
  // sent.
  if (sensitivity.empty() && action_mode.empty())
    throw errors::InvalidUsageError("'sensitivity' or 'action-mode' needed.");
  // Each value is checked only when it is set, so `--action-mode block` alone passes with
  // sensitivity left empty.
  if (!sensitivity.empty() && !utils::ContainsInStringSlices(supported_waf_package_sensitivity, sensitivity))
    throw errors::InvalidUsageError("Invalid sensitivity level.");
  if (!action_mode.empty() && !utils::ContainsInStringSlices(supported_waf_package_action_mode, action_mode))
    throw errors::InvalidUsageError("Invalid action mode.");
  Say(T("Updating WAF OWASP package '{{.WAFPackageID}}' of domain '{{.DomainID}}' ...",
        {{"WAFPackageID", EntityNameColor(package)}, {"DomainID", EntityNameColor(zone)}}));
  // Both strings are passed on unchanged, and one of them may be empty.
  auto answer = Client->WafPackageUpdate(GetCrn(), zone, package, sensitivity, action_mode);
  Ok();
  Say(T("WAF OWASP package setting was updated successfully."));
  Show(answer.Result);
}

}  // namespace quarn::waf
