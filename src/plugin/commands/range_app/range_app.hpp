#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plugin/command/base.hpp"
#include "plugin/describer/describer.hpp"
#include "plugin/models/range_app.hpp"

// The range applications of one domain (zone) of a service instance: create
// one from options or JSON, change one from options, show, delete and list
// them, and read their analytics. Each is an enterprise-plan feature.
namespace quarn::range_app {

/// The application id argument's name.
extern const std::string ARGS_ZAZEROVU_APP_ID;

/// The package's translated texts, set by Register once the locale is chosen.
struct Texts {
  std::string ARGS_USAGE_ZAZEROVU_APP_ID;
  std::string DESC_ZAZEROVU_NAME;
  std::string DESC_ZAZEROVU_EDGE_PORT;
  std::string DESC_PROXY_PROTOCOL;
  std::string DESC_IP_FIREWALL;
  /// The fields of the JSON input of range-app-create.
  std::vector<describer::Field> ZAZEROVU_FIELDS;
};
const Texts& PackageTexts();

/// Two sample applications, one with direct origins, one with a load-balancer origin.
extern const char* const ZAZEROVU_JSON_SAMPLE;

/// `range-app`: one application. Its argument reader serves update and delete.
class rangeApp : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 protected:
  /// The domain id and the application id, the only two positional arguments.
  std::pair<std::string, std::string> getAPPID(const cli::Context& c) const;
};

/// `range-app-create`: a new application from options or from JSON input.
class rangeCreate : public command::BaseCommand, public describer::BaseDescriberV2 {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string name;
  std::int64_t edge_port = 22;
  std::string origin_lb_name;
  std::int64_t origin_lb_port = 22;
  std::string proxy_protocol;
  std::string ip_firewall;
  models::RangeApp app;
};

/// `range-app-update`: fetches an application, changes what the options name
/// and sends it back whole.
class rangeUpdate : public rangeApp {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string name;
  std::string origin_lb_name;
  std::int64_t origin_lb_port = 0;
  std::string proxy_protocol;
  std::string ip_firewall;
  models::RangeApp app;
};

/// `range-app-delete`: removes an application without asking.
class rangeDelete : public rangeApp {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `range-apps`: the domain's applications.
class ranges : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `range-analytics`: the service's report on the domain's applications, as
/// one summary or by time; every query option goes to the service as typed.
class rangeAnalytics : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string metrics;
  std::string dimensions;
  std::string filters;
  std::string sort;
  std::string since;
  std::string until;
  bool bytime = false;
  std::string time_delta;
};

/// The usage texts of the origin and switch options, shared by create and update.
cli::Flag FlagOriginDirect();
cli::Flag FlagOriginLbName(std::string& destination);
cli::Flag FlagOriginLbPort(std::int64_t& destination, std::int64_t defaultValue);
cli::Flag FlagProxyProtocol(std::string& destination, const std::string& defaultValue);
cli::Flag FlagIpFirewall(std::string& destination, const std::string& defaultValue);

/// Sets the package texts, then appends the six commands to command::Commands:
/// range-app-create, range-app-update, range-app, range-app-delete,
/// range-apps, range-analytics.
void Register();

}  // namespace quarn::range_app
