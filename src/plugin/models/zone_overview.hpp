/*
 * Models the zone overview response. OverviewV2 holds one small record per area, and each record
 * lists its JSON keys with Record and Field, so the shared reader and writer map them. Only
 * Routing and ServiceMaintenance are optional: they, and the kOmitEmpty fields, are dropped from
 * JSON when absent or empty or zero, and everything else is always written. Show reads only part
 * of these fields; others such as EdgeCacheTTL, MonitorCount, InactiveCount and DaysRemaining are
 * only carried to JSON. The order of Field entries sets the order of keys in the written JSON.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/response.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// The overview of one zone: the summary the service computes from the zone's
// state, plan and the counts of its records, rules and certificates.
namespace quarn::models {

// Status is looked up in the domain status map for display, and Paused selects the pause Service
// Mode row.
struct ZoneInfo {
  std::string Status;
  std::string Name;
  /// The DNS security state.
  std::string Security;
  bool Paused = false;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<ZoneInfo>("ZoneInfo", Field("status", &ZoneInfo::Status), Field("name", &ZoneInfo::Name),
                            Field("security", &ZoneInfo::Security), Field("paused", &ZoneInfo::Paused));
  }
};

// Count fills the DNS Records row.
struct DnsRecordInfo {
  std::int64_t Count = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<DnsRecordInfo>("DnsRecordInfo", Field("count", &DnsRecordInfo::Count));
  }
};

// Only LoadBalancerCount is shown; the monitor and pool counts are carried to JSON alone.
struct LoadBalancerInfo {
  std::int64_t MonitorCount = 0;
  std::int64_t PoolCount = 0;
  std::int64_t LoadBalancerCount = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using I = LoadBalancerInfo;
    return Record<I>("LoadBalancerInfo", Field("monitor_count", &I::MonitorCount),
                     Field("pool_count", &I::PoolCount),
                     Field("load_balancer_active_count", &I::LoadBalancerCount));
  }
};

// CacheBrowserTTL and CacheLevel are shown through their maps; EdgeCacheTTL and DevelopmentMode
// are only written.
struct CachingInfo {
  std::int32_t EdgeCacheTTL = 0;
  /// Seconds.
  std::int64_t CacheBrowserTTL = 0;
  std::string DevelopmentMode;
  std::string CacheLevel;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using I = CachingInfo;
    return Record<I>("CachingInfo", Field("edge_cache_ttl", &I::EdgeCacheTTL),
                     Field("cache_browser_ttl", &I::CacheBrowserTTL),
                     Field("development_mode", &I::DevelopmentMode), Field("cache_level", &I::CacheLevel));
  }
};

struct PageRuleInfo {
  std::int64_t ActiveCount = 0;
  std::int64_t InactiveCount = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<PageRuleInfo>("PageRuleInfo", Field("active_count", &PageRuleInfo::ActiveCount),
                                Field("inactive_count", &PageRuleInfo::InactiveCount));
  }
};

// Status is shown through the on/off switch map.
struct WafInfo {
  std::string Status;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<WafInfo>("WafInfo", Field("status", &WafInfo::Status));
  }
};

// Mode and both certificate counts are shown; Universal and the TLS fields are only written.
struct SSLInfo {
  std::string Mode;
  std::string Universal;
  std::int64_t DedicateCerts = 0;
  std::int64_t CustomCerts = 0;
  std::string TLS12Only;
  std::string TLS13;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using I = SSLInfo;
    // The two counts use the keys "dedicate_certificate_count" and
    // "custom_upload_certificate_count".
    return Record<I>("SSLInfo", Field("mode", &I::Mode), Field("universal_ssl_certificate", &I::Universal),
                     Field("dedicate_certificate_count", &I::DedicateCerts),
                     Field("custom_upload_certificate_count", &I::CustomCerts),
                     Field("tls_1_2_only", &I::TLS12Only), Field("tls_1_3", &I::TLS13));
  }
};

// SecurityLevel "under_attack" selects the defense Service Mode row when the zone is not paused.
struct FWInfo {
  std::string SecurityLevel;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<FWInfo>("FWInfo", Field("security_level", &FWInfo::SecurityLevel));
  }
};

// Both switches are kOmitEmpty, so a block with only smart_routing writes back just that key and
// shows Tiered Caching blank.
struct OverviewRoutingInfo {
  std::string SmartRouting;
  // Reads and writes the key "tiered_caching".
  std::string TireredCaching;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using I = OverviewRoutingInfo;
    return Record<I>("OverviewRoutingInfo", Field("smart_routing", &I::SmartRouting, kOmitEmpty),
                     Field("tiered_caching", &I::TireredCaching, kOmitEmpty));
  }
};

// PlanName fills the Service Plan row. DaysRemaining is dropped from JSON when it is 0.
struct PlanInfo {
  std::string PlanName;
  std::int64_t DaysRemaining = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<PlanInfo>("PlanInfo", Field("plan_name", &PlanInfo::PlanName),
                            Field("days_remaining", &PlanInfo::DaysRemaining, kOmitEmpty));
  }
};

// All three members are kOmitEmpty, so a block with only a message writes back only that key.
struct ServiceMaintenanceInfo {
  /// The times are shown as received.
  std::string StartTime;
  std::string EndTime;
  std::string Message;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using I = ServiceMaintenanceInfo;
    return Record<I>("ServiceMaintenanceInfo", Field("start_time", &I::StartTime, kOmitEmpty),
                     Field("end_time", &I::EndTime, kOmitEmpty), Field("message", &I::Message, kOmitEmpty));
  }
};

struct OverviewV2 {
  ZoneInfo Zone;
  DnsRecordInfo DnsRecord;
  LoadBalancerInfo LoadBalancer;
  CachingInfo Caching;
  PageRuleInfo PageRule;
  WafInfo Waf;
  SSLInfo SSL;
  FWInfo FW;
  // Left empty when the "routing" key is missing, and then Show adds no routing rows.
  std::optional<OverviewRoutingInfo> Routing;
  PlanInfo Plan;
  // Left empty when the key is missing, and then no notice is printed.
  std::optional<ServiceMaintenanceInfo> ServiceMaintenance;

  /// The maintenance notice (two lines) when there is a message, then a
  /// detail table: the Service Mode row when the zone is paused or under
  /// attack, and the Service Details, Security, Performance and Reliability
  /// groups with their display words.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using O = OverviewV2;
    // Keys are written in this order, so service_maintenance, when present, comes last.
    return Record<O>("OverviewV2", Field("zone", &O::Zone), Field("dns_record", &O::DnsRecord),
                     Field("load_balancer", &O::LoadBalancer), Field("caching", &O::Caching),
                     Field("pagerule", &O::PageRule), Field("waf", &O::Waf), Field("ssl", &O::SSL),
                     Field("firewall", &O::FW), Field("routing", &O::Routing, kOmitEmpty),
                     Field("plan_details", &O::Plan),
                     Field("service_maintenance", &O::ServiceMaintenance, kOmitEmpty));
  }
};

using OverviewResponseV2 = Envelope<OverviewV2>;

}  // namespace quarn::models
