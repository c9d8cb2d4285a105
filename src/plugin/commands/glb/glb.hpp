#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plugin/api/quarn_client.hpp"
#include "plugin/command/base.hpp"
#include "plugin/models/load_balancer.hpp"

// Global load balancing of a service instance: the load balancers of a zone,
// the instance's origin pools (with origin editing) and its health events.
// The health monitor commands are the sub-package glb/monitor.
namespace quarn::glb {

/// `glb`: one load balancer's details. Its shared operations serve the other
/// load-balancer commands.
class glb : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 protected:
  /// The zone id and the load balancer id, the only two positional arguments.
  std::pair<std::string, std::string> getGlbID(const cli::Context& c) const;
  /// The usage text of "--json-str" of create and update.
  std::string getDesc() const;
  /// The end of a command that got load balancers back: "OK" and `result`,
  /// then each pool whose health could not be learned named with its error
  /// as a warning on standard error (`result` counts those pools apart).
  /// When `written` is false (a read), such pools fail the run instead of
  /// "OK": in table mode with a summary naming the pools after `result`,
  /// with --output JSON with exit status 1 and nothing more on standard
  /// output. A write the service accepted never fails here.
  void showWithPoolHealth(const models::Storer& result, const api::QuarnClient::UnknownPools& unknown,
                          bool written = false);
};

/// `glb-create`: a new load balancer from JSON input.
class glbCreate : public glb {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `glb-delete`: removes a load balancer without asking.
class glbDelete : public glb {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `glb-update`: replaces a load balancer with JSON input.
class glbUpdate : public glb {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `glbs`: the zone's load balancers with their available pools.
class glbs : public glb {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `glb-events`: the instance's pool and origin health events, filtered by
/// the service.
class glbEvents : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string since;
  std::string until;
  std::string originName;
  std::string poolName;
  std::string originHealthy;
  std::string poolHealthy;
};

/// The usage text of a health filter option for `object` ("origin", "pool").
std::string healthyUsage(const std::string& object);

/// A local date and time "YYYY-MM-DD hh:mm:ss" (strictly so) in the process's
/// time zone (TZ) as RFC 3339 in UTC ("2018-11-25T16:00:00Z"); nullopt when
/// the text does not fit or names no real date or time. Throws
/// std::out_of_range when the UTC year is not one of 0000 to 9999.
std::optional<std::string> locToUTC(const std::string& local);

/// `glb-pool`: one pool's details. Its shared operations serve the other
/// pool commands.
class glbPool : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 protected:
  /// The pool id, the one positional argument.
  std::string getGlbPoolID(const cli::Context& c) const;
  /// The usage text of "--json-str" of create and update.
  std::string getDesc() const;
};

/// `glb-pool-create`: a new pool from JSON input.
class glbPoolCreate : public glbPool {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `glb-pool-delete`: removes a pool without asking.
class glbPoolDelete : public glbPool {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `glb-pool-update`: replaces a pool with JSON input, or fetches it, edits
/// its origins as the origin options say and sends it back.
class glbPoolUpdate : public glbPool {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `glb-pools`: the instance's pools.
class glbPools : public glbPool {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// What the origin options of `glb-pool-update` ask for, each list in the
/// order given.
struct OriginEdits {
  std::vector<std::string> enable{};
  std::vector<std::string> disable{};
  std::vector<std::string> remove{};
  std::vector<std::string> add{};

  bool empty() const { return enable.empty() && disable.empty() && remove.empty() && add.empty(); }
};

/// Applies `edits` to `pool`, the pool as the service sent it, so that it can
/// be sent back whole: removes its id and times and every origin's failure
/// reason, enables, disables and removes origins (matched by name, else by
/// address), then appends the added ones; everything else, what the
/// program's records do not hold included, stays as the service sent it.
/// Throws, before the pool is in a state the caller could send, a pool that
/// is none (models::FromFetched), the first conflict, the origins not found,
/// or the first add value that does not parse.
void EditOrigins(utils::Value& pool, OriginEdits edits);

/// One "--add-origin" value ("name=a,address=b,enabled=true,weight=0.5") as
/// a new origin.
models::LoadBalancerOrigin ParseAddOrigin(const std::string& value);

/// Appends the package's commands to command::Commands: the monitor
/// commands first, then glb-pool-create, glb-pool-delete, glb-pool-update,
/// glb-pool, glb-pools, glb-create, glb-delete, glb-update, glb, glbs,
/// glb-events.
void Register();

}  // namespace quarn::glb
