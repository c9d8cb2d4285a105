#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/command/base.hpp"
#include "plugin/models/analytics.hpp"
#include "plugin/utils/time_window.hpp"

// Analytics of one domain (zone) for a recent period: its web traffic, its
// DNS queries and what its rate-limit rules did. The period is a short code
// ("6h", "1w", "1m" ...) worked out on the command's clock.
namespace quarn::analytics {

/// The values of "--recent".
extern const std::vector<std::string> supported_analytics_since;
/// The values of web-analytics' "-t, --table", in the order the sections print.
extern const std::vector<std::string> supported_web_analytics_table;
/// The values of dns-analytics' "-s, --since".
extern const std::vector<std::string> supported_dns_analytics_since;
/// The values of ratelimit-analytics' "--time-delta" (seconds).
extern const std::vector<std::string> supported_ratelimit_analytics_time_delta;

/// "--recent" (default "1w") bound to `since`.
cli::Flag flagRecent(std::string* since);

/// How far back a period code reaches: "6h" and "12h" in hours, "1d" and "1w"
/// in calendar days, "1m", "2m" and "3m" in calendar months. Nothing for any other code.
std::optional<utils::Span> calendarSpan(std::string_view code);

/// `web-analytics`: requests, bandwidth, unique visitors, threats and status
/// codes of the domain, one row per period of the service's time series.
class DomainAnalytics : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  /// "-t, --table" bound to `table`.
  cli::Flag FlagTable();
  /// The time series as JSON with --output, else StandardShow.
  void Show(const models::List<models::Analytics>& series);
  /// The sections of `tmap` as tables, in their fixed order.
  void StandardShow(const models::List<models::Analytics>& series);

  /// Where now and the local zone come from.
  utils::Clock clock = utils::SystemClock();

 private:
  /// Checks --recent and --table, sets tmap; the period start in minutes before now (negative).
  std::int64_t validateZoneAnalyticsArgs();
  std::int64_t getSince();
  void showStatusCodes(const models::List<models::Analytics>& series);

  std::string since = "1w";
  std::string table;
  int tmap = 0;
};

/// `dns-analytics`: the domain's DNS queries by response code or by query type.
class DnsAnalytics : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  utils::Clock clock = utils::SystemClock();

 private:
  struct Query {
    std::string since, until, dimension;
  };
  /// Checks --since and the dimension; the period's start and end in UTC and the dimension's code.
  Query validateDnsAnalyticsArgs(const std::string& dimension, const std::string& sinceCode);
  /// The start and end of the period `sinceCode` (empty: "1w") as UTC texts.
  std::pair<std::string, std::string> getISO8601Time(const std::string& sinceCode);

  std::string since;
};

/// `ratelimit-analytics`: what the domain's rate-limit rules did, in records
/// of the chosen interval.
class RateLimitAnalytics : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  utils::Clock clock = utils::SystemClock();

 private:
  /// Checks --recent and replaces `since` with the period's start; sets `until` to now.
  void recent(utils::TimePoint now);

  std::string since = "1w";
  std::string until;
  std::int64_t time_delta = 3600;
};

/// Appends web-analytics, dns-analytics and ratelimit-analytics to command::Commands.
void Register();

}  // namespace quarn::analytics
