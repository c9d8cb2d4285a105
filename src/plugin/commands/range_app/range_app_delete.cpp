/*
 * Builds the range-app-delete command, which takes a domain and an application id as positional
 * arguments. It asks the service to delete that application, offering only the instance option and
 * no prompt.
 */
#include "plugin/commands/range_app/range_app.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::range_app {

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata rangeDelete::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "range-app-delete",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, PackageTexts().ARGS_USAGE_ZAZEROVU_APP_ID},
      .Description = T("Delete a previously existing application.") + t.ENTERPRISE_ONLY_TAG,
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, ARGS_ZAZEROVU_APP_ID, constant::USAGE_INSTANCE},
      .Flags = GetOptionInstance(),
  };
}

void rangeDelete::Run(cli::Context& c) {
  // SetCrn runs first, so the GetCrn call in the request below has a value to return.
  SetCrn();
  auto [zone, id] = getAPPID(c);
  Say(T("Deleting range application '{{.APP}}' for domain '{{.Domain}}' ...",
        {{"APP", EntityNameColor(id)}, {"Domain", EntityNameColor(zone)}}));
  // The delete's answer is not shown; only Ok is printed.
  Client->RangeDelete(GetCrn(), zone, id);
  Ok();
}

}  // namespace quarn::range_app
