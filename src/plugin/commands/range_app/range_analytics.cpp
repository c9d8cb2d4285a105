/*
 * Fetches range application analytics for a domain. GetMetadata binds each query option to a
 * member string or bool through the flag destinations. After parsing, Run passes those members
 * unchanged, with the domain id, to one RangeAnalytics call and prints its Result. Options left
 * unset keep their members at their initial values, and the command checks none of the values.
 */
#include "plugin/commands/range_app/range_app.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::range_app {

using i18n::T;
using sdk::terminal::EntityNameColor;

namespace {

// The lines of a usage text, each continued on a new line after a tab.
std::string Lines(std::initializer_list<std::string> lines) {
  // Lines({"a", "b", "c"}) gives "a\n\tb\n\tc". The separator depends on the text built so far, so
  // an empty first line adds no separator before the second: Lines({"", "b"}) gives "b".
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : "\n\t") + line;
  return out;
}

}  // namespace

// The flag list is built first and then moved into the returned metadata; each StringFlag and the
// BoolFlag write into the member named by their Destination.
command::CommandMetadata rangeAnalytics::GetMetadata() {
  const auto& t = constant::Translated();
  const auto& d = constant::ARGS_DOMAIN;
  // This one sentence is shared by the --since and --until help.
  const std::string rfc3339 = T("This should be an absolute timestamp that conforms to RFC 3339.");
  // The query language is the service's: the help tells it, the command passes it on unchecked.
  std::vector<cli::Flag> flags = {
      cli::StringFlag{.Name = "metrics",
                      .Usage = Lines({T("One or more metrics to compute."),
                                      T("To get all metrics, you should set metrics to "
                                        "'count,bytesIngress,bytesEgress,durationAvg,durationMedian,"
                                        "duration90th,duration99th'.")}),
                      .Destination = &metrics},
      cli::StringFlag{
          .Name = "dimensions",
          .Usage = Lines(
              {T("Can be used to break down the data by given attributes."),
               T("To get all dimensions, you should set dimensions to 'event,appID,coloName,ipVersion'.")}),
          .Destination = &dimensions},
      cli::StringFlag{
          .Name = "filters",
          .Usage = Lines(
              {T("Used to filter rows by one or more dimensions."),
               T("Filters can be combined using OR and AND boolean logic.") + " " +
                   T("AND takes precedence over OR in all the expressions."),
               T("The OR operator is defined using a comma (,) or OR keyword surrounded by whitespace."),
               T("The AND operator is defined using a semicolon (;) or AND keyword surrounded by "
                 "whitespace."),
               T("Comparison options are: ==, !=, >, <, >=, <=."),
               T("An example value for filters is: 'event==connect AND coloName!=SFO'.")}),
          .Destination = &filters},
      cli::StringFlag{.Name = "sort",
                      .Usage = Lines({T("The sort order for the result set. Sort fields must be included in "
                                        "metrics or dimensions."),
                                      T("An example value for sort is: '+count,-bytesIngress'.")}),
                      .Destination = &sort},
      cli::StringFlag{
          .Name = "since",
          .Usage = Lines({T("Start of time interval to query, defaults to until - 6 hours."), rfc3339}),
          .Destination = &since},
      cli::StringFlag{
          .Name = "until",
          .Usage = Lines({T("End of time interval to query, defaults to current time."), rfc3339}),
          .Destination = &until},
      cli::BoolFlag{.Name = "bytime",
                    .Usage = T("Analytics data for range applications grouped by time interval."),
                    .Destination = &bytime},
      cli::StringFlag{.Name = "time-delta",
                      .Usage = Lines({constant::ValidValuesString(T("Used to select time series resolution."),
                                                                  {"year", "quarter", "month", "week", "day",
                                                                   "hour", "dekaminute", "minute"}),
                                      T("Only valid when '--bytime' is given.")}),
                      .Destination = &time_delta},
      FlagInstance(),
      FlagOutput(),
  };
  // Both usage forms start with the domain and leave every query option optional; the second adds
  // --bytime and --time-delta. The description ends with the enterprise-only tag.
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "range-analytics",
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN},
      .Description = T("Analytics data for range applications.") + t.ENTERPRISE_ONLY_TAG,
      .Usage =
          std::vector<std::vector<std::string>>{
              {d, "[--metrics METRICS]", "[--dimensions DIMENSION]", "[--filters FILTERS]", "[--sort SORT]",
               "[--since SINCE]", "[--until UNTIL]"},
              {d, "--bytime", "[--time-delta DELTA]", "[--metrics METRICS]", "[--dimensions DIMENSION]",
               "[--filters FILTERS]", "[--sort SORT]", "[--since SINCE]", "[--until UNTIL]"},
          },
      .Flags = std::move(flags),
  };
}

void rangeAnalytics::Run(cli::Context& c) {
  // This passes false, and the flag list above has no JSON input options.
  ParseCommonInputsOptions(false);
  auto zone = GetDomainID(c);
  Say(T("Get range analytics for domain '{{.Domain}}' ...", {{"Domain", EntityNameColor(zone)}}));
  // time_delta is passed whether or not --bytime is set; only the help text ties the two together.
  // The arguments follow the order of the flag list.
  auto answer = Client->RangeAnalytics(GetCrn(), zone, metrics, dimensions, filters, sort, since, until,
                                       bytime, time_delta);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::range_app
