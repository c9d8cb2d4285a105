#pragma once

#include <string>

#include "plugin/command/base.hpp"
#include "plugin/describer/describer.hpp"

// The health monitors of a service instance: how the service checks the
// origins of a pool, by TCP or by HTTP(S).
namespace quarn::glb::monitor {

/// `glb-monitor`: one monitor's details.
class glbMonitor : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 protected:
  /// The monitor id, the one positional argument.
  std::string getGlbMonitorID(const cli::Context& c) const;
};

/// `glb-monitor-create`: a new monitor from JSON input. Holds the monitor
/// JSON help that update shares.
class glbMonitorCreate : public glbMonitor, public describer::BaseDescriberV2 {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 protected:
  /// The usage text of "--json-str": the fields of every monitor, then the
  /// TCP and the HTTP/HTTPS groups, then the sample. Replaces the
  /// describer's fields and groups each time, never appends.
  std::string generateDesc();
  /// The leading line and the describer's text.
  std::string Description() const;

 private:
  void initFields();
  describer::Field fieldType() const;
  describer::Field fieldDescription() const;
  describer::Field fieldTimeout() const;
  describer::Field fieldRetries() const;
  describer::Field fieldInterval() const;
  describer::Field fieldPort(bool required) const;
  describer::Field fieldExpectedBody() const;
  describer::Field fieldExpectedCode() const;
  describer::Field fieldMethod() const;
  describer::Field fieldPath() const;
  describer::Field fieldHeader() const;
  describer::Field fieldFollowRedirects() const;
  describer::Field fieldAllowInsecure() const;
};

/// `glb-monitor-update`: replaces a monitor with JSON input.
class glbMonitorUpdate : public glbMonitorCreate {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `glb-monitor-delete`: removes a monitor without asking.
class glbMonitorDelete : public glbMonitor {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `glb-monitors`: the instance's monitors.
class glbMonitors : public glbMonitor {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// Appends glb-monitor-create, glb-monitor-delete, glb-monitor-update,
/// glb-monitor and glb-monitors to command::Commands.
void Register();

}  // namespace quarn::glb::monitor
