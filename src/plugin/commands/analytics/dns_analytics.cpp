/*
 * Implements dns-analytics. It reads the domain and dimension arguments, checks --since and the
 * dimension, and turns the period code into UTC start and end texts on the command's clock. It
 * then asks the client for the domain's DNS analytics and shows the result through
 * BaseCommand::Show. ParseOptionsInstanceAndOutput runs first, so the instance and the output
 * format are set before the request and the display use them.
 */
#include <string>
#include <utility>
#include <vector>

#include "plugin/commands/analytics/analytics.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::analytics {

using i18n::T;

command::CommandMetadata DnsAnalytics::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "dns-analytics",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_DIMENSION},
      .Description = T("Get DNS analytics of the domain."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_DIMENSION, constant::USAGE_INSTANCE,
                                   constant::USAGE_SINCE, constant::USAGE_OUTPUT},
      .Flags = {FlagInstance(),
                cli::StringFlag{
                    .Name = "s, since",
                    .Usage = T("Since time to now. Valid vaules are: 6h (6 hours ago), 12h, 1d (1 day "
                               "ago), 1w (1 week ago). Default is 1 week."),
                    .Destination = &since},
                FlagOutput()},
  };
}

void DnsAnalytics::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto [zone, dimension] = GetArgWithDomainID(constant::ARGS_DIMENSION, c);
  auto query = validateDnsAnalyticsArgs(dimension, since);
  Say(T("Getting DNS analytics of domain '{{.Domain}}' ...",
        {{"Domain", sdk::terminal::EntityNameColor(zone)}}));
  // The service receives the dimension's code ("responseCode" or "queryType"), not the word typed
  // on the command line.
  auto answer = Client->DnsAnalyticsGet(GetCrn(), zone, query.since, query.until, query.dimension);
  Ok();
  BaseCommand::Show(answer.Result);
}

DnsAnalytics::Query DnsAnalytics::validateDnsAnalyticsArgs(const std::string& dimension,
                                                           const std::string& sinceCode) {
  // An empty code passes this check; getISO8601Time reads it as "1w".
  if (!sinceCode.empty() && !utils::ContainsInStringSlices(supported_dns_analytics_since, sinceCode))
    throw errors::InvalidString(sinceCode, "since", supported_dns_analytics_since);
  Query query;
  // The since code is checked and the period worked out before the dimension is looked at, so a
  // bad --since is reported ahead of a bad or missing dimension.
  std::tie(query.since, query.until) = getISO8601Time(sinceCode);
  if (dimension.empty())
    throw errors::InvalidUsageError(T(
        "The option 'dimension' is Required. The valid value should be either 'queries-by-response-code' or "
        "'queries-by-type'"));
  if (dimension == "queries-by-response-code") {
    query.dimension = "responseCode";
  } else if (dimension == "queries-by-type") {
    query.dimension = "queryType";
  } else {
    throw errors::InvalidUsageError(
        T("{{.Dimension}} is invalid. The valid value should be either 'queries-by-response-code' or "
          "'queries-by-type'",
          {{"Dimension", dimension}}));
  }
  return query;
}

std::pair<std::string, std::string> DnsAnalytics::getISO8601Time(const std::string& sinceCode) {
  const utils::TimePoint now = clock.Now();
  const auto span = calendarSpan(sinceCode.empty() ? "1w" : sinceCode);
  // Calendar steps in clock.Zone: for "1d" at 10:00 local time, the start is 10:00 local on the
  // previous day, which is not 24 hours earlier across a daylight-saving change. When calendarSpan
  // knows no such code, start and end are both now.
  const utils::TimePoint start = span ? utils::Before(now, *span, *clock.Zone) : now;
  return {utils::UTCSeconds(start), utils::UTCSeconds(now)};
}

}  // namespace quarn::analytics
