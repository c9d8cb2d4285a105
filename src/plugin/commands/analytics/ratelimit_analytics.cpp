/*
 * Implements the ratelimit-analytics command, which asks the service for rate-limit analytics of
 * one domain over a recent time window. GetMetadata binds --recent into `since` and --time-delta
 * (default 3600) into `time_delta`. Run checks the delta against the supported list and turns the
 * --recent code into a UTC window. It then fetches the report and shows it. recent() must run
 * before the client call, because it replaces the code held in `since` with a timestamp and sets
 * `until`.
 */
#include <chrono>
#include <string>
#include <vector>

#include "plugin/commands/analytics/analytics.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::analytics {

using i18n::T;

namespace {

// Hours back of each "--recent" code: plain durations in UTC, a month taken as 30 days.
constexpr std::pair<std::string_view, int> kHoursBack[] = {
    {"6h", 6}, {"12h", 12}, {"1d", 24}, {"1w", 168}, {"1m", 720}, {"2m", 1440}, {"3m", 2160},
};

}  // namespace

command::CommandMetadata RateLimitAnalytics::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "ratelimit-analytics",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Get rate limit analytics for a DNS domain."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, "[--recent DURATION]", "[--time-delta SECONDS]",
                                   constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = {flagRecent(&since),
                cli::IntFlag{.Name = "time-delta",
                             .Usage = constant::ValidValuesForKeyInString(
                                 T("The time interval (seconds) of each analytic's record."),
                                 supported_ratelimit_analytics_time_delta),
                             .Value = 3600,
                             .Destination = &time_delta},
                FlagInstance(), FlagOutput()},
  };
}

void RateLimitAnalytics::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto zone = GetDomainID(c);
  // The integer is turned into its decimal text so it can be matched against the string list: 3600
  // becomes "3600" and passes, while 120 becomes "120" and throws InvalidString.
  const std::string delta = std::to_string(time_delta);
  if (!utils::ContainsInStringSlices(supported_ratelimit_analytics_time_delta, delta))
    throw errors::InvalidString(delta, "--time-delta", supported_ratelimit_analytics_time_delta);
  // After this call `since` no longer holds the --recent code but the start time, so the code is
  // read only once, here.
  recent(clock.Now());
  Say(T("Getting ratelimit analytics of domain '{{.Domain}}' ...",
        {{"Domain", sdk::terminal::EntityNameColor(zone)}}));
  // `since` and `until` are the UTC strings set by recent(), and `time_delta` is the checked
  // interval in seconds.
  auto report = Client->RateLimitAnalyticsGet(GetCrn(), zone, since, until, time_delta);
  Ok();
  Show(report);
}

// Scans kHoursBack for the code in `since`. For example, "1w" gives 168 hours, so `since` becomes
// now minus 168 hours and `until` becomes now, both in UTC seconds. A code not in the table throws
// InvalidString, which names the supported_analytics_since list.
void RateLimitAnalytics::recent(utils::TimePoint now) {
  for (const auto& [code, hours] : kHoursBack) {
    if (code != since) continue;
    since = utils::UTCSeconds(now - std::chrono::hours(hours));
    until = utils::UTCSeconds(now);
    return;
  }
  throw errors::InvalidString(since, "since", supported_analytics_since);
}

}  // namespace quarn::analytics
