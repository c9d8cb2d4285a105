/*
 * Holds what the range-app commands share: help texts, the JSON sample and flag factories that
 * bind options to each command's own members. The texts are built once, by Register, into
 * packageTexts, and every command reads them through PackageTexts. Register must therefore run
 * before any command's GetMetadata, or the descriptions come out empty. Create and update call the
 * same flag factories with different defaults, so one option definition serves both.
 */
#include <memory>

#include "plugin/commands/range_app/range_app.hpp"
#include "plugin/constant/builders.hpp"
#include "plugin/constant/choices.hpp"
#include "plugin/i18n/i18n.hpp"
#include "support/early_init.hpp"

namespace quarn::range_app {

QUARN_EARLY_INIT const std::string ARGS_ZAZEROVU_APP_ID = "APP_ID";

namespace {

using i18n::T;

// Stays default-constructed until Register assigns it.
Texts packageTexts;

// The JSON form takes true or false for the two switches, not the options' "on" and "off".
const utils::Values kJsonSwitchChoices = {"true", "false"};

// Some strings here serve twice: the name and edge-port descriptions are used both for option
// usage and for JSON field descriptions.
Texts BuildTexts() {
  using describer::Field;
  Texts t;
  t.ARGS_USAGE_ZAZEROVU_APP_ID = T("APP_ID is the id of spectrum application.");
  t.DESC_ZAZEROVU_NAME = T("The name of DNS record for the range application.");
  t.DESC_ZAZEROVU_EDGE_PORT = T("Port configuration at Quarn's edge.");
  t.DESC_PROXY_PROTOCOL = T("Control whether or not enable Proxy Protocol v1 to the origin.");
  t.DESC_IP_FIREWALL = T("Control whether or not enables the IP Firewall for this application.");
  // Only protocol, dns and dns's name and type are marked required. Neither origin field is, since
  // the sample shows them as alternatives. CNAME is the only type value listed.
  t.ZAZEROVU_FIELDS = {
      Field{.Name = "protocol", .Required = true, .Description = t.DESC_ZAZEROVU_EDGE_PORT, .Type = "string"},
      Field{
          .Name = "dns",
          .Required = true,
          .Description = T("The name and type of DNS record for the Zazerovu application."),
          .SubFields =
              {Field{.Name = "name", .Required = true, .Description = t.DESC_ZAZEROVU_NAME, .Type = "string"},
               Field{.Name = "type",
                     .Required = true,
                     .Description = constant::ValidValuesStringForStringChoices(
                         T("The type of DNS record associated with the application."), {"CNAME"}),
                     .Type = "string"}}},
      Field{.Name = "origin_direct", .Description = T("A list of destination addresses to the origin.")},
      Field{.Name = "origin_dns",
            .Description = T("Method and parameters used to discover the origin server address via DNS."),
            .SubFields = {Field{.Name = "name", .Description = T("DNS record name.")}}},
      Field{.Name = "origin_port", .Description = T("The destination port at the origin.")},
      Field{.Name = "proxy_protocol", .Description = t.DESC_PROXY_PROTOCOL, .Choices = kJsonSwitchChoices},
      Field{.Name = "ip_firewall", .Description = t.DESC_IP_FIREWALL, .Choices = kJsonSwitchChoices},
  };
  return t;
}

}  // namespace

// The sample holds two separate JSON objects, one for each origin form, not a single document.
// Each object is a complete record accepted by the -s or -j input.
const char* const ZAZEROVU_JSON_SAMPLE = R"sample(
    {
        "protocol": "tcp/22",
        "dns": {
            "type": "CNAME",
            "name": "ssh.example.com"
        },
        "origin_direct": [
            "tcp://192.0.2.1:22",
            "tcp://192.0.2.1:23",
            "tcp://192.0.2.1:24"
        ],
        "proxy_protocol": false,
        "ip_firewall": false
    }

    {
        "protocol": "tcp/22",
        "dns": {
            "type": "CNAME",
            "name": "ssh.example.com"
        },
        "origin_dns": {
            "name": "lb.example.com"
        },
        "origin_port": 22,
        "proxy_protocol": false,
        "ip_firewall": false
    })sample";

// Every command reads the single packageTexts through this reference, so all of them see the texts
// built by Register.
const Texts& PackageTexts() {
  return packageTexts;
}

cli::Flag FlagOriginDirect() {
  return cli::StringSliceFlag{.Name = "origin-direct", .Usage = T("Destination addresses to the origin.")};
}

cli::Flag FlagOriginLbName(std::string& destination) {
  return cli::StringFlag{.Name = "origin-lb-name",
                         .Usage = T("The Load Balancer name associated with the range application."),
                         .Destination = &destination};
}

// The caller picks the default. Create passes 22, while update passes 0, which update's Run reads
// as "not given".
cli::Flag FlagOriginLbPort(std::int64_t& destination, std::int64_t defaultValue) {
  return cli::IntFlag{.Name = "origin-lb-port",
                      .Usage = T("The Load Balancer port associated with the range application."),
                      .Value = defaultValue,
                      .Destination = &destination};
}

// Create passes "off", while update passes "", which update treats as "not given" when choosing
// what to write.
cli::Flag FlagProxyProtocol(std::string& destination, const std::string& defaultValue) {
  return cli::StringFlag{.Name = "proxy-protocol",
                         .Usage = constant::ValidValuesString(PackageTexts().DESC_PROXY_PROTOCOL,
                                                              constant::SWITCH_OPTIONS_CHOICES),
                         .Value = defaultValue,
                         .Destination = &destination};
}

cli::Flag FlagIpFirewall(std::string& destination, const std::string& defaultValue) {
  return cli::StringFlag{
      .Name = "ip-firewall",
      .Usage = constant::ValidValuesString(PackageTexts().DESC_IP_FIREWALL, constant::SWITCH_OPTIONS_CHOICES),
      .Value = defaultValue,
      .Destination = &destination};
}

// The texts are built before any command is added, so no command can read empty texts through
// PackageTexts.
void Register() {
  packageTexts = BuildTexts();
  command::Commands.push_back(std::make_unique<rangeCreate>());
  command::Commands.push_back(std::make_unique<rangeUpdate>());
  command::Commands.push_back(std::make_unique<rangeApp>());
  command::Commands.push_back(std::make_unique<rangeDelete>());
  command::Commands.push_back(std::make_unique<ranges>());
  command::Commands.push_back(std::make_unique<rangeAnalytics>());
}

}  // namespace quarn::range_app
