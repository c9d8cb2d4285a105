#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// Range applications: one TCP port at a zone's edge (under a DNS name of the
// zone) forwarded either to direct origin addresses or to a load-balancer
// name and port. The record is read from the service, built from command
// options by its setters, checked by Verify and sent back as JSON. Setter and
// check failures are plain std::runtime_error texts, not usage errors.
namespace quarn::models {

struct RangeDns {
  /// "CNAME" when set here.
  std::string Type;
  std::string Name;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<RangeDns>("RangeDns", Field("type", &RangeDns::Type), Field("name", &RangeDns::Name));
  }
};

struct RangeOriginDns {
  std::string Name;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<RangeOriginDns>("RangeOriginDns", Field("name", &RangeOriginDns::Name, kOmitEmpty));
  }
};

struct RangeApp {
  std::string Id;
  /// "tcp/" and the edge port.
  std::string Protocol;
  RangeDns Dns;
  /// Each "tcp://" and an address with its port.
  std::vector<std::string> OriginDirect;
  /// The load-balancer origin; absent for direct origins.
  std::optional<RangeOriginDns> OriginDns;
  /// The load-balancer origin's port.
  std::int64_t OriginPort = 0;
  bool ProxyProtocol = false;
  bool IpFirewall = false;
  /// As received, not parsed.
  std::string CreatedOn;
  std::string ModifiedOn;

  /// Protocol becomes "tcp/" and the port.
  void SetProtocol(std::int64_t edgePort);
  /// Dns becomes a CNAME of `name`; an empty name is an error.
  void SetDns(const std::string& name);
  /// The origin of a new application: the direct origins, or else the
  /// load-balancer name and port. Both, or neither, is an error.
  void SetOrigin(const std::vector<std::string>& direct, const std::string& lbName, std::int64_t lbPort);
  /// Changes the origin of a fetched application. Direct origins replace any
  /// load-balancer origin, its port included. A load-balancer name replaces
  /// the direct origins; the port changes only when `lbPort` is given (not 0).
  /// A lone port changes the port of a load-balancer origin; with direct
  /// origins it is an error, as are direct origins with a name. Nothing
  /// given leaves the origin as fetched.
  void UpdateOrigin(const std::vector<std::string>& direct, const std::string& lbName, std::int64_t lbPort);
  /// "on" or "off" (exactly); "" leaves the value; anything else is an error.
  void SetProxyProtocol(const std::string& value);
  void SetIpFirewall(const std::string& value);
  /// Throws the first problem: the edge port, the name, the origin kinds,
  /// the load-balancer name, the load-balancer port.
  void Verify() const;

  /// ID, Name, Edge Port, the origin rows, Proxy Protocol, IP Firewall,
  /// Created On, Modified On.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = RangeApp;
    return Record<R>(
        "RangeApp", Field("id", &R::Id, kOmitEmpty), Field("protocol", &R::Protocol), Field("dns", &R::Dns),
        Field("origin_direct", &R::OriginDirect, kOmitEmpty), Field("origin_dns", &R::OriginDns, kOmitEmpty),
        Field("origin_port", &R::OriginPort, kOmitEmpty), Field("proxy_protocol", &R::ProxyProtocol),
        Field("ip_firewall", &R::IpFirewall), Field("created_on", &R::CreatedOn, kOmitEmpty),
        Field("modified_on", &R::ModifiedOn, kOmitEmpty));
  }
};

struct Ranges : List<RangeApp> {
  using List::List;

  /// ID, Name, Edge Port, Proxy Protocol, IP Firewall, Origin; direct
  /// origins one per line in their cell.
  void Show(sdk::terminal::UI& ui) const;
};

struct RangeAnalyticsData {
  std::vector<std::string> Dimensions;
  /// A number per metric, or a list of numbers per metric for a time series.
  std::vector<utils::Value> Metrics;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = RangeAnalyticsData;
    return Record<R>("RangeAnalyticsData", Field("dimensions", &R::Dimensions, kOmitEmpty),
                     Field("metrics", &R::Metrics));
  }
};

struct RangeAnalyticsQuery {
  std::vector<std::string> Dimensions;
  std::vector<std::string> Metrics;
  std::string Since;
  std::string Until;
  std::string Time_delta;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = RangeAnalyticsQuery;
    return Record<R>("RangeAnalyticsQuery", Field("dimensions", &R::Dimensions, kOmitEmpty),
                     Field("metrics", &R::Metrics, kOmitEmpty), Field("since", &R::Since),
                     Field("until", &R::Until), Field("time_delta", &R::Time_delta, kOmitEmpty));
  }

 private:
  [[maybe_unused]] std::int64_t limit = 0;
};

struct RangeAnalytics {
  std::int64_t Rows = 0;
  std::vector<RangeAnalyticsData> Data;
  std::int64_t Data_lag = 0;
  std::map<std::string, utils::Value> Min;
  std::map<std::string, utils::Value> Max;
  std::map<std::string, utils::Value> Totals;
  RangeAnalyticsQuery Query;
  /// Pairs of start and end.
  std::vector<std::vector<std::string>> Time_intervals;

  /// Columns: the query's dimensions, then its metrics. One table, or with
  /// time intervals a "Since: ..., Until: ..." line and a table per interval.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = RangeAnalytics;
    return Record<R>("RangeAnalytics", Field("rows", &R::Rows), Field("data", &R::Data),
                     Field("data_lag", &R::Data_lag), Field("min", &R::Min), Field("max", &R::Max),
                     Field("totals", &R::Totals), Field("query", &R::Query),
                     Field("time_intervals", &R::Time_intervals));
  }
};

/// Numbers as whole decimals (a fraction rounded half to even), anything
/// else as "".
std::vector<std::string> ToStringSlice(const std::vector<utils::Value>& values);

using RangeResponse = Envelope<RangeApp>;
using RangesResponse = ListEnvelope<Ranges>;
using RangeAnalyticsResponse = Envelope<RangeAnalytics>;

}  // namespace quarn::models
