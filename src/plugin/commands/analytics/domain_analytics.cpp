/*
 * Implements web-analytics. It checks --recent and --table, turns the period into a minute count
 * for the service, and prints the returned time series either as JSON or as one table per chosen
 * section. validateZoneAnalyticsArgs must run before StandardShow, because it sets tmap, the
 * section bit mask that StandardShow reads. While tmap is still 0, StandardShow prints no section
 * at all.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/commands/analytics/analytics.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/json_fields.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::analytics {

using i18n::T;

namespace {

// Section bits of "-t": requests 1, bandwidth 2, uniques 4, threats 8, status_code 16.
constexpr int kRequests = 1, kBandwidth = 2, kUniques = 4, kThreats = 8, kStatusCode = 16;
// The five section bits together: 1+2+4+8+16.
constexpr int kAllSections = 31;

// The bit is 1 shifted by the value's index in supported_web_analytics_table. It matches the k
// constants only while that list holds requests, bandwidth, uniques, threats and status_code at
// indices 0 to 4. An unmatched name selects all sections.
int SectionMask(const std::string& table) {
  for (std::size_t i = 0; i < supported_web_analytics_table.size(); ++i)
    if (supported_web_analytics_table[i] == table) return 1 << i;
  return kAllSections;
}

}  // namespace

cli::Flag DomainAnalytics::FlagTable() {
  return cli::StringFlag{
      .Name = "t, table",
      .Usage = constant::ValidValuesForKeyInString(T("Output table."), supported_web_analytics_table) + " " +
               T("If not set, output all the tables."),
      .Destination = &table};
}

command::CommandMetadata DomainAnalytics::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "web-analytics",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Get analytics of the DNS domain."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, "[--recent DURATION]",
                                   "[-t, --table requests | bandwidth | uniques | threats | status_code]",
                                   constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = {flagRecent(&since), FlagTable(), FlagInstance(), FlagOutput()},
  };
}

void DomainAnalytics::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto zone = GetDomainID(c);
  // Validation also sets tmap, which Show later depends on.
  auto minutes = validateZoneAnalyticsArgs();
  Say(T("Getting analytics of domain '{{.Domain}}' ...", {{"Domain", sdk::terminal::EntityNameColor(zone)}}));
  auto answer = Client->ZoneAnalyticsGet(GetCrn(), zone, minutes);
  Ok();
  Show(answer.Result.Timeseries);
}

std::int64_t DomainAnalytics::validateZoneAnalyticsArgs() {
  if (!since.empty() && !utils::ContainsInStringSlices(supported_analytics_since, since))
    throw errors::InvalidString(since, "since", supported_analytics_since);
  if (!table.empty() && !utils::ContainsInStringSlices(supported_web_analytics_table, table))
    throw errors::InvalidString(table, "table", supported_web_analytics_table);
  // An empty --table prints every section.
  tmap = table.empty() ? kAllSections : SectionMask(table);
  return getSince();
}

std::int64_t DomainAnalytics::getSince() {
  // The default is written back, so since holds the code actually used.
  if (since.empty()) since = "1w";
  const auto span = calendarSpan(since);
  const utils::TimePoint now = clock.Now();
  // A code calendarSpan does not know yields 0 minutes.
  if (!span) return 0;
  // For example, "6h" gives a span of 360 minutes. "1w" gives 10080 minutes unless a
  // daylight-saving change in clock.Zone falls within the week.
  return utils::MinutesBetween(now, utils::Before(now, *span, *clock.Zone));
}

void DomainAnalytics::Show(const models::List<models::Analytics>& series) {
  // With --output, only the JSON of the series is printed and no tables.
  if (!Output.empty()) {
    FormattedOutput(models::ToJSON(series));
    return;
  }
  StandardShow(series);
}

void DomainAnalytics::StandardShow(const models::List<models::Analytics>& series) {
  // An empty series prints one line instead of a header-only table for each section.
  if (series.empty()) {
    Say(T("No Analytics!"));
    return;
  }
  const auto& c = constant::Translated();
  // Every table has a blank first column, then since, until and the given count columns. Each
  // period becomes one row, its counts turned to decimal text.
  auto periodTable = [&](std::vector<std::string> counts, auto cells) {
    std::vector<std::string> headers = {"", c.SINCE, c.UNTIL};
    headers.insert(headers.end(), counts.begin(), counts.end());
    auto t = UI->Table(headers);
    for (const auto& a : series) {
      std::vector<std::string> row = {"", a.Since, a.Until};
      for (std::int64_t n : cells(a)) row.push_back(std::to_string(n));
      t->Add(row);
    }
    t->Print();
  };
  if (tmap & kRequests) {
    Say(T("Requests"));
    periodTable({c.ALL, T("Cached"), T("Uncached")}, [](const models::Analytics& a) {
      return std::vector<std::int64_t>{a.Requests.All, a.Requests.Cached, a.Requests.Uncached};
    });
  }
  if (tmap & kBandwidth) {
    // The blank line separates this section from the one before. Requests, being first, prints
    // none.
    Say("");
    Say(T("Bandwidth"));
    periodTable({T("All (B)"), T("Cached (B)"), T("Uncached (B)")}, [](const models::Analytics& a) {
      return std::vector<std::int64_t>{a.Bandwidth.All, a.Bandwidth.Cached, a.Bandwidth.Uncached};
    });
  }
  if (tmap & kUniques) {
    Say("");
    Say(T("Unique Visitors"));
    periodTable({c.ALL}, [](const models::Analytics& a) { return std::vector<std::int64_t>{a.Uniques.All}; });
  }
  if (tmap & kThreats) {
    Say("");
    Say(T("Threats"));
    periodTable({c.ALL}, [](const models::Analytics& a) { return std::vector<std::int64_t>{a.Threats.All}; });
  }
  if (tmap & kStatusCode) showStatusCodes(series);
}

void DomainAnalytics::showStatusCodes(const models::List<models::Analytics>& series) {
  Say("");
  const std::string title = T("Status Code");
  Say(title);
  bool any = false;
  for (const auto& a : series) {
    const auto& codes = a.Requests.HTTPStatus;
    // Periods with no status map, or an empty one, are skipped. any records whether at least one
    // period printed a table.
    if (!codes || codes->empty()) continue;
    any = true;
    Say("   " + T("Since: {{.Since}}, Until: {{.Until}}", {{"Since", a.Since}, {"Until", a.Until}}));
    // Laid out across, codes in text order (the map's order): "1xx" before "200".
    std::vector<std::string> header = {"", title};
    std::vector<std::string> row = {"", T("Count")};
    // Each status code becomes a column, and the single row carries its counts.
    for (const auto& [code, count] : *codes) {
      header.push_back(code);
      row.push_back(std::to_string(count));
    }
    auto t = UI->Table(header);
    t->Add(row);
    t->Print();
    Say("");
  }
  // Printed only when no period had any status codes.
  if (!any) Say(T("No analytics of status code!"));
}

}  // namespace quarn::analytics
