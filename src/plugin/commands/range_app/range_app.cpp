/*
 * Shows one range application. Run reads the domain id and the application id through getAPPID,
 * fetches the application under the instance's CRN, and prints it in the format chosen by
 * --output. getAPPID is protected, so the update and delete commands derived from rangeApp read
 * their arguments the same way.
 */
#include "plugin/commands/range_app/range_app.hpp"

#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::range_app {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata rangeApp::GetMetadata() {
  const auto& t = constant::Translated();
  // The argument help comes from PackageTexts, so the package texts must be set before this
  // metadata is built.
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "range-app",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, PackageTexts().ARGS_USAGE_ZAZEROVU_APP_ID},
      .Description =
          T("Get the application configuration of a specific application.") + t.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, ARGS_ZAZEROVU_APP_ID, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void rangeApp::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto [zone, id] = getAPPID(c);
  Say(T("Getting range application '{{.APP}}' for domain '{{.Domain}}' ...",
        {{"APP", EntityNameColor(id)}, {"Domain", EntityNameColor(zone)}}));
  auto answer = Client->RangeShow(GetCrn(), zone, id);
  Ok();
  Show(answer.Result);
}

std::pair<std::string, std::string> rangeApp::getAPPID(const cli::Context& c) const {
  return GetArgWithDomainID(ARGS_ZAZEROVU_APP_ID, c);
}

}  // namespace quarn::range_app
