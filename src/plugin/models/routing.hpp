#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/response.hpp"
#include "plugin/models/time.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// Smart routing and tiered caching of a zone, and the latency analytics of
// smart routing, overall and per data centre.
namespace quarn::models {

/// One routing feature ("smart_routing" or "tiered_caching") and its value.
struct RoutingInfo {
  std::string ID;
  std::string Value;
  std::optional<Time> ModifiedOn;

  /// Detail table: ID, Value, and Modified On when the service sent it.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = RoutingInfo;
    return Record<R>("RoutingInfo", Field("id", &R::ID, kOmitEmpty), Field("value", &R::Value, kOmitEmpty),
                     Field("modified_on", &R::ModifiedOn, kOmitEmpty));
  }
};

struct RangeInfo {
  std::int64_t Min = 0;
  std::int64_t Max = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<RangeInfo>("RangeInfo", Field("min", &RangeInfo::Min), Field("max", &RangeInfo::Max));
  }
};

struct TimeRangeInfo {
  std::string Since;
  std::string Until;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<TimeRangeInfo>("TimeRangeInfo", Field("since", &TimeRangeInfo::Since),
                                 Field("until", &TimeRangeInfo::Until));
  }
};

struct DataInfo {
  std::vector<std::string> Labels;
  std::vector<std::vector<std::int64_t>> Counts;
  std::vector<std::int64_t> Averages;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<DataInfo>("DataInfo", Field("labels", &DataInfo::Labels),
                            Field("counts", &DataInfo::Counts), Field("averages", &DataInfo::Averages));
  }
};

/// The latency of requests with and without smart routing.
struct LatencyInfo {
  double PercentRouted = 0;
  std::int64_t Bins = 0;
  RangeInfo Range;
  TimeRangeInfo TimeRange;
  DataInfo Data;

  /// Detail table: Percent Smart Routed, Bins, Range (Min, Max), Time Range
  /// (Since, Until), Data (Labels, Counts with one line per list, Averages).
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using L = LatencyInfo;
    return Record<L>("LatencyInfo", Field("percent_smart_routed", &L::PercentRouted), Field("bins", &L::Bins),
                     Field("range", &L::Range), Field("time_range", &L::TimeRange), Field("data", &L::Data));
  }
};

struct GeometryInfo {
  std::string Type;
  std::vector<double> Coordinates;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<GeometryInfo>("GeometryInfo", Field("type", &GeometryInfo::Type),
                                Field("coordinates", &GeometryInfo::Coordinates));
  }
};

struct PropertiesInfo {
  std::string Code;
  std::int64_t RoutingReqCount = 0;
  double PctAvgChange = 0;
  double NoroutingAvg = 0;
  double RoutingAvg = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using P = PropertiesInfo;
    return Record<P>(
        "PropertiesInfo", Field("code", &P::Code), Field("smart_routing_req_count", &P::RoutingReqCount),
        Field("pct_avg_change", &P::PctAvgChange), Field("no_smart_routing_avg", &P::NoroutingAvg),
        Field("smart_routing_avg", &P::RoutingAvg));
  }
};

/// One data centre: where it is and how smart routing did there.
struct FeaturesInfo {
  std::string Type;
  GeometryInfo Geometry;
  PropertiesInfo Properties;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<FeaturesInfo>("FeaturesInfo", Field("type", &FeaturesInfo::Type),
                                Field("geometry", &FeaturesInfo::Geometry),
                                Field("properties", &FeaturesInfo::Properties));
  }
};

/// The latency of smart routing per data centre.
struct ColosInfo {
  std::string Type;
  std::vector<FeaturesInfo> Features;

  /// Detail table: Type, Features, then per data centre its Type, Geometry
  /// (Type, Coordinates) and Properties, each data centre closed by an empty row.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<ColosInfo>("ColosInfo", Field("type", &ColosInfo::Type),
                             Field("features", &ColosInfo::Features));
  }
};

using RoutingResponse = ResultFirstEnvelope<RoutingInfo>;
using RoutingAnalyticsResponse = ResultFirstEnvelope<LatencyInfo>;
using RoutingAnalyticsColosResponse = ResultFirstEnvelope<ColosInfo>;

}  // namespace quarn::models
