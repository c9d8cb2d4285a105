#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// The analytics reports of a zone: its DNS queries over time (DNS analytics)
// and its web traffic (the zone analytics dashboard). Maps and lists the
// service left out are written back as null.
namespace quarn::models {

using CountMap = std::optional<std::map<std::string, std::int64_t>>;

/// The query the DNS report answers.
struct DnsAnalyticsQuery {
  std::optional<std::vector<std::string>> Dimensions;
  std::optional<std::vector<std::string>> Metrics;
  std::vector<std::string> Sort;
  std::string Filters;
  std::string Since;
  std::string Until;
  std::int64_t Limit = 0;
  std::string TimeDelta;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = DnsAnalyticsQuery;
    return Record<R>("DnsAnalyticsQuery", Field("dimensions", &R::Dimensions), Field("metrics", &R::Metrics),
                     Field("sort", &R::Sort, kOmitEmpty), Field("filters", &R::Filters, kOmitEmpty),
                     Field("since", &R::Since), Field("until", &R::Until), Field("limit", &R::Limit),
                     Field("time_delta", &R::TimeDelta));
  }
};

/// One dimension value's counts: one list of numbers per metric, one number per time interval.
struct DnsAnalyticsData {
  std::vector<std::string> Dimensions;
  std::vector<std::vector<std::int64_t>> Metrics;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = DnsAnalyticsData;
    return Record<R>("DnsAnalyticsData", Field("dimensions", &R::Dimensions, kOmitEmpty),
                     Field("metrics", &R::Metrics, kOmitEmpty));
  }
};

/// The DNS queries of a zone over time, by response code or by query type.
struct DnsAnalytics {
  std::int64_t Rows = 0;
  std::optional<std::vector<DnsAnalyticsData>> Data;
  std::int64_t DataLag = 0;
  CountMap Min;
  CountMap Max;
  CountMap Totals;
  /// [since, until] of each interval.
  std::vector<std::vector<std::string>> TimerIntervals;
  DnsAnalyticsQuery Query;

  /// "No Analytics!" without data; for a query by response code or query
  /// type a table Since, Until, Queries and that dimension with one row per
  /// interval of each data element (its first metric and first dimension
  /// value); for any other dimension a line saying it is not supported.
  /// Intervals or values the answer lacks show as empty cells.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = DnsAnalytics;
    return Record<R>("DnsAnalytics", Field("rows", &R::Rows), Field("data", &R::Data),
                     Field("data_lag", &R::DataLag), Field("min", &R::Min), Field("max", &R::Max),
                     Field("totals", &R::Totals), Field("time_intervals", &R::TimerIntervals, kOmitEmpty),
                     Field("query", &R::Query));
  }
};

using DnsAnalyticsResponse = LegacyEnvelope<DnsAnalytics>;

struct Requests {
  std::int64_t All = 0;
  std::int64_t Cached = 0;
  std::int64_t Uncached = 0;
  CountMap ContentType;
  CountMap Country;
  CountMap SSL;
  /// Count by HTTP status code (as text).
  CountMap HTTPStatus;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = Requests;
    return Record<R>("Requests", Field("all", &R::All), Field("cached", &R::Cached),
                     Field("uncached", &R::Uncached), Field("content_type", &R::ContentType),
                     Field("country", &R::Country), Field("ssl", &R::SSL),
                     Field("http_status", &R::HTTPStatus));
  }
};

/// Bytes served.
struct Bandwidth {
  std::int64_t All = 0;
  std::int64_t Cached = 0;
  std::int64_t Uncached = 0;
  CountMap ContentType;
  CountMap Country;
  CountMap SSL;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = Bandwidth;
    return Record<R>("Bandwidth", Field("all", &R::All), Field("cached", &R::Cached),
                     Field("uncached", &R::Uncached), Field("content_type", &R::ContentType),
                     Field("country", &R::Country), Field("ssl", &R::SSL));
  }
};

struct Threats {
  std::int64_t All = 0;
  CountMap Country;
  CountMap Type;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = Threats;
    return Record<R>("Threats", Field("all", &R::All), Field("country", &R::Country),
                     Field("type", &R::Type));
  }
};

struct Pageviews {
  std::int64_t All = 0;
  /// Page views by search engine.
  CountMap SearchEngines;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = Pageviews;
    return Record<R>("Pageviews", Field("all", &R::All), Field("type", &R::SearchEngines));
  }
};

struct Uniques {
  std::int64_t All = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<Uniques>("Uniques", Field("all", &Uniques::All));
  }
};

/// The web traffic of one period (or of all of them, as totals).
struct Analytics {
  std::string Since;
  std::string Until;
  models::Requests Requests;
  models::Bandwidth Bandwidth;
  models::Threats Threats;
  models::Pageviews Pageviews;
  models::Uniques Uniques;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = Analytics;
    return Record<R>("Analytics", Field("since", &R::Since), Field("until", &R::Until),
                     Field("requests", &R::Requests), Field("bandwidth", &R::Bandwidth),
                     Field("threats", &R::Threats), Field("pageviews", &R::Pageviews),
                     Field("uniques", &R::Uniques));
  }
};

/// The zone analytics dashboard: totals and one record per period. The
/// web-analytics command prints it; it has no table view of its own.
struct ZoneAnalytics {
  Analytics Totals;
  List<Analytics> Timeseries;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = ZoneAnalytics;
    return Record<R>("ZoneAnalytics", Field("totals", &R::Totals), Field("timeseries", &R::Timeseries));
  }
};

using ZoneAnalyticsResponse = LegacyEnvelope<ZoneAnalytics>;

}  // namespace quarn::models
