#include "plugin/api/endpoints.hpp"
#include "plugin/commands/instance/instance.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::instance {

using i18n::T;

std::string_view instances::CommandName() const {
  return "instances";
}

command::CommandMetadata instances::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .Description = T("List all Quarn service instances."),
  };
}

void instances::Run(cli::Context&) {
  Say(T("Retrieving service instances for service '{{.ServiceName}}' ...",
        {{"ServiceName", sdk::terminal::EntityNameColor(std::string(api::SERVICE_NAME))}}));
  models::Instances list = Client->Instances();
  Ok();
  // The cached list follows the account: instances gone from it are dropped,
  // and so is the context instance when it is one of them.
  CC->Refresh(list);
  list.Show(*UI);
}

}  // namespace quarn::instance
