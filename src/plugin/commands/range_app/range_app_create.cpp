/*
 * Builds the range-app-create command, whose GetMetadata prepares the help and binds each option
 * to a member, and whose Run sends a new range application for one domain to the service. Run
 * takes the record either from JSON input or from the option values. On the JSON path the user's
 * text is sent as given. On the options path the record is built from the options and serialized
 * into the same JsonStr. Both paths are verified before the request, and the service's answer is
 * shown.
 */
#include "plugin/commands/range_app/range_app.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_writer.hpp"

namespace quarn::range_app {

using i18n::T;
using sdk::terminal::EntityNameColor;

// Fields and JsonSample are assigned before the flag list, because the GetDescription call inside
// that list reads them to build the JSON option's usage.
command::CommandMetadata rangeCreate::GetMetadata() {
  const auto& texts = PackageTexts();
  Fields = texts.ZAZEROVU_FIELDS;
  JsonSample = ZAZEROVU_JSON_SAMPLE;
  const auto& d = constant::ARGS_DOMAIN;
  // Each option writes into a member through Destination, and Run reads those members. Edge and
  // load-balancer ports both default to 22, and the two switches default to "off".
  std::vector<cli::Flag> flags = {
      cli::StringFlag{.Name = "name", .Usage = texts.DESC_ZAZEROVU_NAME, .Destination = &name},
      cli::IntFlag{.Name = "edge-port",
                   .Usage = texts.DESC_ZAZEROVU_EDGE_PORT,
                   .Value = 22,
                   .Destination = &edge_port},
      FlagOriginDirect(),
      FlagOriginLbName(origin_lb_name),
      FlagOriginLbPort(origin_lb_port, 22),
      FlagProxyProtocol(proxy_protocol, "off"),
      FlagIpFirewall(ip_firewall, "off"),
      GenerateOptionJsonStr(
          GetDescription(T("The JSON data describing a range application."), constant::JSON_DESC_PREFIX)),
      GenerateOptionJsonFile(),
      FlagInstance(),
      FlagOutput(),
  };
  // The four usage lines cover direct origins, a load-balancer origin, inline JSON text (-s) and a
  // JSON file (-j).
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "range-app-create",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Create a new range application.") + constant::Translated().ENTERPRISE_ONLY_TAG,
      .Usage =
          std::vector<std::vector<std::string>>{
              {d, "--name NAME", "--edge-port EDGE_PORT", "--origin-direct ORIGIN_DIRECT",
               "[--proxy-protocol on|off]", "[--ip-firewall on|off]"},
              {d, "--name NAME", "--edge-port EDGE_PORT", "--origin-lb-name ORIGIN_LB_NAME",
               "--origin-lb-port ORIGIN_LB_PORT", "[--proxy-protocol on|off]", "[--ip-firewall on|off]"},
              {d, "-s JSON_STR"},
              {d, "-j JSON_FILE"},
          },
      .Flags = std::move(flags),
  };
}

void rangeCreate::Run(cli::Context& c) {
  ParseCommonInputsOptions(false);
  auto zone = GetDomainID(c);
  Say(JsonStr);
  // A non-empty JsonStr takes precedence, so every origin, port and switch option is ignored on
  // this path.
  if (!JsonStr.empty()) {
    // The text itself goes to the service; the decoded record is only checked.
    app = models::Decode<models::RangeApp>(JsonStr);
  } else {
    app.SetProtocol(edge_port);
    app.SetDns(name);
    app.SetOrigin(c.StringSlice("origin-direct"), origin_lb_name, origin_lb_port);
    app.SetProxyProtocol(proxy_protocol);
    app.SetIpFirewall(ip_firewall);
    // Writing the built record back into JsonStr lets both paths share the single send below.
    JsonStr = support::json::Compact(models::ToJSON(app));
  }
  // Verification runs on both paths, after decoding or building, and before anything is sent.
  app.Verify();
  Say(T("Creating range application for domain '{{.Domain}}' ...", {{"Domain", EntityNameColor(zone)}}));
  auto answer = Client->RangeCreate(GetCrn(), zone, JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::range_app
