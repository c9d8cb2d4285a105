#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "plugin/api/fetched.hpp"
#include "plugin/commands/range_app/range_app.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/fetched.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_writer.hpp"

namespace quarn::range_app {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view rangeUpdate::CommandName() const {
  return "range-app-update";
}

command::CommandMetadata rangeUpdate::GetMetadata() {
  const auto& texts = PackageTexts();
  const auto& t = constant::Translated();
  std::vector<cli::Flag> flags = {
      cli::StringFlag{.Name = "name", .Usage = texts.DESC_ZAZEROVU_NAME, .Destination = &name},
      FlagOriginDirect(),
      FlagOriginLbName(origin_lb_name),
      FlagOriginLbPort(origin_lb_port, 0),
      FlagProxyProtocol(proxy_protocol, ""),
      FlagIpFirewall(ip_firewall, ""),
      FlagInstance(),
      FlagOutput(),
  };
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, texts.ARGS_USAGE_ZAZEROVU_APP_ID},
      .Description = T("Update an previously existing application's configuration.") + t.ENTERPRISE_ONLY_TAG,
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, ARGS_ZAZEROVU_APP_ID, constant::USAGE_OPTIONS},
      .Flags = std::move(flags),
  };
}

void rangeUpdate::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto [zone, id] = getAPPID(c);
  auto origins = c.StringSlice("origin-direct");
  if (name.empty() && origins.empty() && origin_lb_name.empty() && origin_lb_port == 0 &&
      proxy_protocol.empty() && ip_firewall.empty())
    throw std::runtime_error("At least one option is needed.");

  // The application goes back as the service sent it with the options'
  // changes, so that its settings the program does not know are kept.
  const auto fetched = api::RangeShowJSON(*Client, GetCrn(), zone, id);
  app = models::FromFetched<models::RangeApp>(fetched);
  if (!name.empty()) app.SetDns(name);
  app.UpdateOrigin(origins, origin_lb_name, origin_lb_port);
  app.SetProxyProtocol(proxy_protocol);
  app.SetIpFirewall(ip_firewall);
  // The service sets these itself; they stay out of the record sent back.
  app.Id.clear();
  app.CreatedOn.clear();
  app.ModifiedOn.clear();
  app.Verify();
  // What an option gives goes out even where the application left it out:
  // the service may assume otherwise than the reader did ("off" for a
  // missing switch).
  std::vector<std::string> written;
  for (const auto& [given, member] : {std::pair{!name.empty(), "dns"},
                                      {!origins.empty(), "origin_direct"},
                                      {!origin_lb_name.empty(), "origin_dns"},
                                      {origin_lb_port != 0, "origin_port"},
                                      {!proxy_protocol.empty(), "proxy_protocol"},
                                      {!ip_firewall.empty(), "ip_firewall"}})
    if (given) written.emplace_back(member);
  auto body = support::json::Compact(models::WithEdits(fetched, app, written));

  Say(T("Updating range application '{{.APP}}' for domain '{{.Domain}}' ...",
        {{"APP", EntityNameColor(id)}, {"Domain", EntityNameColor(zone)}}));
  auto answer = Client->RangeUpdate(GetCrn(), zone, id, body);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::range_app
