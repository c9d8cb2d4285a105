#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "plugin/models/time.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// Global load balancing as the service sends and takes it: the load balancers
// of a zone, the origin pools and health monitors of an instance, and the log
// of pool and origin health events. Load balancers and pools also describe
// their JSON input for the create and update help.
namespace quarn::models {

/// A global load balancer of a zone.
struct LoadBalancer {
  std::string ID;
  std::optional<Time> CreatedOn;
  std::optional<Time> ModifiedOn;
  std::string Description;
  /// The DNS host name the load balancer answers for.
  std::string Name;
  std::int64_t TTL = 0;
  /// Pool id.
  std::string FallbackPool;
  bool Enabled = false;
  /// Pool ids in failover order.
  std::vector<std::string> DefaultPools;
  /// Region code -> pool ids.
  std::map<std::string, std::vector<std::string>> RegionPools;
  /// Point of presence -> pool ids.
  std::map<std::string, std::vector<std::string>> PopPools;
  bool Proxied = false;
  /// "session_affinity".
  std::string Persistence;
  /// "healthy/counted" of the pools the load balancer names; filled by the
  /// client, never sent by the service.
  std::string AvailablePools;

  /// The distinct non-empty pool ids the load balancer names: the fallback
  /// pool, the default pools, then the region pools (pop pools are not
  /// consulted), each once.
  std::vector<std::string> PoolIDs() const;

  /// Detail table: ID, Name, Created On, Modified On, Description, Proxied,
  /// TTL, Fallback Pool, Default Pools, Region Pools with one indented row
  /// per region, Session Affinity, Available Pools.
  void Show(sdk::terminal::UI& ui) const;

  // The JSON input of create and update.
  std::string GetDescription(std::string_view field) const;
  std::string GetJSONSample() const;
  std::vector<std::string> GetOptionalFields() const;
  std::vector<std::string> GetRequiredFields() const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using L = LoadBalancer;
    return Record<L>(
        "LoadBalancer", Field("id", &L::ID, kOmitEmpty), Field("created_on", &L::CreatedOn, kOmitEmpty),
        Field("modified_on", &L::ModifiedOn, kOmitEmpty), Field("description", &L::Description, kOmitEmpty),
        Field("name", &L::Name, kOmitEmpty), Field("ttl", &L::TTL, kOmitEmpty),
        Field("fallback_pool", &L::FallbackPool, kOmitEmpty), Field("enabled", &L::Enabled),
        Field("default_pools", &L::DefaultPools, kOmitEmpty),
        Field("region_pools", &L::RegionPools, kOmitEmpty), Field("pop_pools", &L::PopPools, kOmitEmpty),
        Field("proxied", &L::Proxied, kOmitEmpty), Field("session_affinity", &L::Persistence, kOmitEmpty),
        Field("AvailablePools", &L::AvailablePools));
  }
};

struct LoadBalancers : List<LoadBalancer> {
  using List::List;

  /// List table ID, Name, Available Pools, TTL, Proxied, Enabled.
  void Show(sdk::terminal::UI& ui) const;
};

/// One origin server of a pool.
struct LoadBalancerOrigin {
  std::string Name;
  /// Host name or IP address.
  std::string Address;
  bool Enabled = false;
  double Weight = 0;
  bool Healthy = false;
  std::string FailureReason;
  /// What the pool edit does with the origin ("enable_origin",
  /// "remove_origin"); never part of the JSON.
  std::string CLIOperateAction;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using O = LoadBalancerOrigin;
    return Record<O>("LoadBalancerOrigin", Field("name", &O::Name), Field("address", &O::Address),
                     Field("enabled", &O::Enabled), Field("weight", &O::Weight),
                     Field("healthy", &O::Healthy), Field("failure_reason", &O::FailureReason, kOmitEmpty));
  }
};

/// An origin pool of an instance. The pool edit sends a whole pool back, so
/// the omission rules below shape that request.
struct LoadBalancerPool {
  std::string ID;
  std::optional<Time> CreatedOn;
  std::optional<Time> ModifiedOn;
  std::string Description;
  std::string Name;
  bool Enabled = false;
  std::int64_t MinimumOrigins = 0;
  /// Monitor id.
  std::string Monitor;
  /// Written as null when absent.
  std::optional<std::vector<LoadBalancerOrigin>> Origins;
  std::string NotificationEmail;
  bool Healthy = false;
  /// Region codes.
  std::vector<std::string> CheckRegions;

  /// Detail table: ID, Name, Created On, Modified On, Description, Enabled,
  /// Minimum Origins, Monitor, Healthy Status, Origins with seven indented
  /// rows per origin (the last one empty), Notification Email, Check Regions.
  void Show(sdk::terminal::UI& ui) const;

  // The JSON input of create and update.
  std::string GetDescription(std::string_view field) const;
  std::string GetJSONSample() const;
  std::vector<std::string> GetOptionalFields() const;
  std::vector<std::string> GetRequiredFields() const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using P = LoadBalancerPool;
    return Record<P>(
        "LoadBalancerPool", Field("id", &P::ID, kOmitEmpty), Field("created_on", &P::CreatedOn, kOmitEmpty),
        Field("modified_on", &P::ModifiedOn, kOmitEmpty), Field("description", &P::Description, kOmitEmpty),
        Field("name", &P::Name), Field("enabled", &P::Enabled),
        Field("minimum_origins", &P::MinimumOrigins, kOmitEmpty), Field("monitor", &P::Monitor, kOmitEmpty),
        Field("origins", &P::Origins), Field("notification_email", &P::NotificationEmail, kOmitEmpty),
        Field("healthy", &P::Healthy, kOmitEmpty), Field("check_regions", &P::CheckRegions, kOmitEmpty));
  }
};

struct LoadBalancerPools : List<LoadBalancerPool> {
  using List::List;

  /// List table ID, Name, Enabled, Minimum Origins, Monitor, Healthy Status,
  /// Notification Email.
  void Show(sdk::terminal::UI& ui) const;
};

/// A health monitor of an instance.
struct LoadBalancerMonitor {
  std::string ID;
  std::optional<Time> CreatedOn;
  std::optional<Time> ModifiedOn;
  /// "tcp" selects the short table view.
  std::string Type;
  std::string Description;
  std::string Method;
  std::string Path;
  /// Header name -> value as received (the service sends lists of texts);
  /// written as null when absent.
  std::optional<std::map<std::string, utils::Value>> Header;
  std::int64_t Timeout = 0;
  std::int64_t Retries = 0;
  std::int64_t Interval = 0;
  std::string ExpectedBody;
  std::string ExpectedCodes;
  bool FollowRedirects = false;
  bool AllowInsecure = false;
  std::int64_t Port = 0;

  /// Detail table: ID, Created On, Modified On, Type, Description, then,
  /// unless the type is exactly "tcp", Method, Path, Expected Body, Expected
  /// Codes, Follow Redirects, Allow Insecure and Header with one indented row
  /// per header; last Port, Timeout, Retries, Interval.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using M = LoadBalancerMonitor;
    return Record<M>("LoadBalancerMonitor", Field("id", &M::ID, kOmitEmpty),
                     Field("created_on", &M::CreatedOn, kOmitEmpty),
                     Field("modified_on", &M::ModifiedOn, kOmitEmpty), Field("type", &M::Type),
                     Field("description", &M::Description), Field("method", &M::Method),
                     Field("path", &M::Path), Field("header", &M::Header), Field("timeout", &M::Timeout),
                     Field("retries", &M::Retries), Field("interval", &M::Interval),
                     Field("expected_body", &M::ExpectedBody), Field("expected_codes", &M::ExpectedCodes),
                     Field("follow_redirects", &M::FollowRedirects),
                     Field("allow_insecure", &M::AllowInsecure), Field("port", &M::Port));
  }
};

struct LoadBalancerMonitors : List<LoadBalancerMonitor> {
  using List::List;

  /// List table ID, Type, Port, Timeout, Retries, Interval.
  void Show(sdk::terminal::UI& ui) const;
};

using LoadBalancerResponse = Envelope<LoadBalancer>;
using LoadBalancerListResponse = PagedEnvelope<LoadBalancers>;
using LoadBalancerPoolResponse = Envelope<LoadBalancerPool>;
using LoadBalancerPoolListResponse = PagedEnvelope<LoadBalancerPools>;
using LoadBalancerMonitorResponse = Envelope<LoadBalancerMonitor>;
using LoadBalancerMonitorListResponse = PagedEnvelope<LoadBalancerMonitors>;

/// The pool side of a health event.
struct GlbEventsPool {
  std::string ID;
  std::string Name;
  bool Healthy = false;
  bool Changed = false;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using P = GlbEventsPool;
    return Record<P>("GlbEventsPool", Field("id", &P::ID, kOmitEmpty), Field("name", &P::Name, kOmitEmpty),
                     Field("healthy", &P::Healthy, kOmitEmpty), Field("changed", &P::Changed, kOmitEmpty));
  }
};

/// An origin affected by a health event.
struct GlbEventsOrigin {
  std::string Name;
  std::string Address;
  std::string IP;
  bool Enabled = false;
  bool Healthy = false;
  std::string FailureReason;
  bool Changed = false;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using O = GlbEventsOrigin;
    return Record<O>("GlbEventsOrigin", Field("name", &O::Name, kOmitEmpty),
                     Field("address", &O::Address, kOmitEmpty), Field("ip", &O::IP, kOmitEmpty),
                     Field("enabled", &O::Enabled, kOmitEmpty), Field("healthy", &O::Healthy, kOmitEmpty),
                     Field("failure_reason", &O::FailureReason, kOmitEmpty),
                     Field("changed", &O::Changed, kOmitEmpty));
  }
};

/// One health event: when, which pool, which origins.
struct GlbEvents {
  std::int64_t ID = 0;
  /// As received.
  std::string TimeStamp;
  GlbEventsPool Pool;
  std::vector<GlbEventsOrigin> Origins;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using E = GlbEvents;
    return Record<E>("GlbEvents", Field("id", &E::ID, kOmitEmpty),
                     Field("timestamp", &E::TimeStamp, kOmitEmpty), Field("pool", &E::Pool, kOmitEmpty),
                     Field("origins", &E::Origins, kOmitEmpty));
  }
};

/// The events answer; the whole envelope is what the events command shows.
struct GlbEventsGetResponse {
  bool Success = false;
  ResponseInfos Errors;
  ResponseInfos Messages;
  List<GlbEvents> Result;
  models::ResultInfo ResultInfo;

  /// One row per affected origin of each event: Date(UTC), Origin Health,
  /// Affected Origin, Event Description, Pool Health, Pool Name; the health
  /// flags as the untranslated words "true" and "false".
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = GlbEventsGetResponse;
    return Record<R>("GlbEventsGetResponse", Field("success", &R::Success), Field("errors", &R::Errors),
                     Field("messages", &R::Messages), Field("result", &R::Result),
                     Field("result_info", &R::ResultInfo));
  }
};

}  // namespace quarn::models
