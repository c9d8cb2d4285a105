// The analytics commands end to end: the real binary against the fake
// service, in a time zone with daylight saving. A run reads its own clock,
// so the times it sends are checked against the clock before and after it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plugin/models/time.hpp"
#include "plugin/utils/time_window.hpp"
#include "tests/e2e/dns_e2e.hpp"
#include "tests/support/scoped_env.hpp"

namespace {

using nlohmann::ordered_json;
using quarn::utils::Span;
using quarn::utils::TimePoint;
using testsupport::ProcessResult;
using testsupport::RunOptions;

// Eastern time with its daylight-saving rules, readable without a zone database.
constexpr char kZone[] = "EST5EDT,M3.2.0,M11.1.0";

// Reads the system clock and casts it to nanoseconds before it becomes a TimePoint. RunInZone
// calls it just before and just after a run, so the clock reading the binary takes falls between
// the two values.
TimePoint Now() {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

// Parses a time text that the program sent, using the models' Time parser, and keeps only whole
// Unix seconds, so any fraction is dropped. The tests use it to turn a sent until or since back
// into a TimePoint for arithmetic.
TimePoint FromUTC(const std::string& text) {
  return TimePoint(std::chrono::seconds(quarn::models::Time::Parse(text).Unix()));
}

// Each test runs the real binary against fake_ from the base fixture. The constructor sets TZ in
// this test process too, so LocalZone and Before compute the expected windows with the same
// daylight-saving rules the child uses.
class AnalyticsE2E : public dnse2e::DnsE2ETest {
 protected:
  AnalyticsE2E() { env_.Set("TZ", kZone); }

  // Every path the fake is told to expect starts with this prefix. It is built from the instance
  // CRN of kSpec and the zone id z1 that each command is given.
  static std::string Zone() { return "/v1/" + testsupport::InstanceCrn(kSpec) + "/zones/z1"; }

  // before_ and after_ bracket the child process, so any instant it takes from its own clock lies
  // between them. TZ is passed to the child explicitly as well as being set here.
  ProcessResult RunInZone(const std::vector<std::string>& args) {
    before_ = Now();
    ProcessResult r = Run(args, RunOptions().Env("TZ", kZone));
    after_ = Now();
    return r;
  }

  testsupport::ScopedEnv env_;  // the same zone for this process's arithmetic
  TimePoint before_, after_;
};

// ---- web-analytics ----------------------------------------------------------

ordered_json Period(const std::string& since, std::int64_t base, ordered_json status) {
  // For base 10, requests show 10, 5 and 5, and bandwidth all shows 10000. Uncached is base minus
  // base/2, so an odd base such as 7 would give cached 3 and uncached 4. The bandwidth cached and
  // uncached values stay fixed at 10 and 20, and until is the since text with "+1h" appended,
  // which is what the tables print under Until.
  return {{"since", since},
          {"until", since + "+1h"},
          {"requests",
           {{"all", base}, {"cached", base / 2}, {"uncached", base - base / 2}, {"http_status", status}}},
          {"bandwidth", {{"all", base * 1000}, {"cached", 10}, {"uncached", 20}}},
          {"threats", {{"all", 3}}},
          {"pageviews", {{"all", 4}}},
          {"uniques", {{"all", 5}}}};
}

// Wraps a time series in a successful envelope. The totals hold a zero period named "t" with null
// status codes, and no expected output shows that "t" row, so only the timeseries reaches the
// tables and the JSON.
ordered_json Dashboard(ordered_json series) {
  return {{"success", true},
          {"errors", ordered_json::array()},
          {"messages", ordered_json::array()},
          {"result", {{"totals", Period("t", 0, nullptr)}, {"timeseries", series}}}};
}

// No flag and an empty --recent both fall back to seven days, and 1w is also seven days. For 6h
// the window is fixed, so the query must be since=-360&until=0 on any date. Day and month spans go
// through Before in the local zone, so they are checked only against the bracketing clock
// readings.
TEST_F(AnalyticsE2E, WebAnalyticsSendsTheWindowAsMinutesBeforeNow) {
  struct Case {
    std::vector<std::string> recent;
    Span span;
  } cases[] = {
      {{}, {7, Span::kDay}},
      {{"--recent", ""}, {7, Span::kDay}},
      {{"--recent", "6h"}, {6, Span::kHour}},
      {{"--recent", "12h"}, {12, Span::kHour}},
      {{"--recent", "1d"}, {1, Span::kDay}},
      {{"--recent", "1w"}, {7, Span::kDay}},
      {{"--recent", "1m"}, {1, Span::kMonth}},
      {{"--recent", "2m"}, {2, Span::kMonth}},
      {{"--recent", "3m"}, {3, Span::kMonth}},
  };
  const auto& zone = quarn::utils::LocalZone();
  for (const auto& c : cases) {
    std::vector<std::string> args = {"web-analytics", "z1", "--output", "JSON"};
    args.insert(args.end(), c.recent.begin(), c.recent.end());
    fake_.On("GET", Zone() + "/analytics/dashboard").RespondJson(Dashboard(ordered_json::array()));

    ProcessResult r = RunInZone(args);

    // In a loop, ASSERT_EQ returns from the whole test, so the remaining cases do not run after
    // the first failing exit status.
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.out, "[]\n");
    // Each iteration makes exactly one request, so the last recorded request belongs to the run
    // that just finished.
    auto sent = fake_.Requests().back();
    // Computes the since value the program would send if its clock had read `now`. The result is
    // negative because Before lies in the past: 6 hours gives -360.
    auto minutes = [&](TimePoint now) {
      return std::to_string(quarn::utils::MinutesBetween(now, quarn::utils::Before(now, c.span, zone)));
    };
    const std::string early = "since=" + minutes(before_) + "&until=0";
    const std::string late = "since=" + minutes(after_) + "&until=0";
    // Either bracket is accepted because a minute or day boundary may pass during the run, so the
    // before_ and after_ readings can produce different minute counts.
    EXPECT_TRUE(sent.query == early || sent.query == late)
        << sent.query << " not " << early << " or " << late;
    // Only hour spans have a count that is independent of the date and zone, so only they are
    // pinned to an exact number of minutes.
    if (c.span.unit == Span::kHour) {
      EXPECT_EQ(early, "since=-" + std::to_string(c.span.count * 60) + "&until=0");
    }
  }
}

TEST_F(AnalyticsE2E, WebAnalyticsSectionsInTheirFixedOrder) {
  // The status codes are given out of order and are expected sorted as 1xx, 200, 301, 404. s2 has
  // an empty code object, and only s1 gets a Status Code block in the expected text.
  ordered_json series = {Period("s1", 10, {{"404", 1}, {"200", 7}, {"301", 2}, {"1xx", 4}}),
                         Period("s2", 20, ordered_json::object())};
  // Times(3) because the three runs below share the same answer.
  fake_.On("GET", Zone() + "/analytics/dashboard").Times(3).RespondJson(Dashboard(series));

  // Sections print as Requests, Bandwidth, Unique Visitors, Threats, Status Code. The answer lists
  // threats before uniques, so this order comes from the program, not from the JSON keys.
  ProcessResult all = Run({"web-analytics", "z1"});
  ProcessResult bandwidth = Run({"web-analytics", "z1", "-t", "bandwidth"});
  ProcessResult json = Run({"web-analytics", "z1", "-t", "threats", "--output", "json"});

  ASSERT_EQ(all.exit_status, 0) << all;
  EXPECT_EQ(all.out,
            "Getting analytics of domain 'z1' ...\n"
            "OK\n"
            "Requests\n"
            "   Since   Until   All   Cached   Uncached   \n"
            "   s1      s1+1h   10    5        5   \n"
            "   s2      s2+1h   20    10       10   \n"
            "\n"
            "Bandwidth\n"
            "   Since   Until   All (B)   Cached (B)   Uncached (B)   \n"
            "   s1      s1+1h   10000     10           20   \n"
            "   s2      s2+1h   20000     10           20   \n"
            "\n"
            "Unique Visitors\n"
            "   Since   Until   All   \n"
            "   s1      s1+1h   5   \n"
            "   s2      s2+1h   5   \n"
            "\n"
            "Threats\n"
            "   Since   Until   All   \n"
            "   s1      s1+1h   3   \n"
            "   s2      s2+1h   3   \n"
            "\n"
            "Status Code\n"
            "   Since: s1, Until: s1+1h\n"
            "   Status Code   1xx   200   301   404   \n"
            "   Count         4     7     2     1   \n"
            "\n");
  // A single section selected with -t is still preceded by the blank line that separates sections
  // in the full output.
  ASSERT_EQ(bandwidth.exit_status, 0) << bandwidth;
  EXPECT_EQ(bandwidth.out,
            "Getting analytics of domain 'z1' ...\n"
            "OK\n"
            "\n"
            "Bandwidth\n"
            "   Since   Until   All (B)   Cached (B)   Uncached (B)   \n"
            "   s1      s1+1h   10000     10           20   \n"
            "   s2      s2+1h   20000     10           20   \n");
  // Only the time series, whatever -t says.
  ASSERT_EQ(json.exit_status, 0) << json;
  // JSON output is the bare timeseries array of two periods. The threats filter from -t does not
  // cut it, and the status codes are kept as sent.
  EXPECT_EQ(ordered_json::parse(json.out).size(), 2u);
  EXPECT_EQ(ordered_json::parse(json.out)[0]["requests"]["http_status"]["1xx"], 4);
}

TEST_F(AnalyticsE2E, WebAnalyticsWithoutDataOrStatusCodes) {
  // Two expectations are registered on the same path, and the expected outputs rely on the empty
  // series answering the first run and the one-period series the second.
  fake_.On("GET", Zone() + "/analytics/dashboard").RespondJson(Dashboard(ordered_json::array()));
  fake_.On("GET", Zone() + "/analytics/dashboard")
      .RespondJson(Dashboard(ordered_json::array({Period("s1", 1, nullptr)})));

  ProcessResult none = Run({"web-analytics", "z1", "-t", "requests"});
  ProcessResult noCodes = Run({"web-analytics", "z1", "-t", "status_code"});

  // An empty series prints No Analytics! with no heading. A period whose http_status is null
  // prints the Status Code heading and then its own message.
  EXPECT_EQ(none.out, "Getting analytics of domain 'z1' ...\nOK\nNo Analytics!\n") << none;
  EXPECT_EQ(noCodes.out,
            "Getting analytics of domain 'z1' ...\nOK\n\nStatus Code\nNo analytics of status code!\n")
      << noCodes;
}

// ---- dns-analytics ----------------------------------------------------------

TEST_F(AnalyticsE2E, DnsAnalyticsSendsUTCTimesOfTheWindow) {
  // The cases cover the default of seven days, both the -s and --since spellings, and both
  // dimensions, each mapped to the service's queryType or responseCode.
  struct Case {
    std::vector<std::string> since;
    Span span;
    const char* dimension;
    const char* code;
  } cases[] = {
      {{}, {7, Span::kDay}, "queries-by-type", "queryType"},
      {{"-s", "6h"}, {6, Span::kHour}, "queries-by-response-code", "responseCode"},
      {{"--since", "12h"}, {12, Span::kHour}, "queries-by-type", "queryType"},
      {{"-s", "1d"}, {1, Span::kDay}, "queries-by-type", "queryType"},
      {{"-s", "1w"}, {7, Span::kDay}, "queries-by-type", "queryType"},
  };
  const auto& zone = quarn::utils::LocalZone();
  for (const auto& c : cases) {
    std::vector<std::string> args = {"dns-analytics", "z1", c.dimension, "--output", "json"};
    args.insert(args.end(), c.since.begin(), c.since.end());
    // The JSON output is the result object, which is why the test checks for query.limit 7 in what
    // was printed.
    fake_.On("GET", Zone() + "/dns_analytics/report/bytime")
        .RespondJson({{"success", true}, {"result", {{"rows", 0}, {"query", {{"limit", 7}}}}}});

    ProcessResult r = RunInZone(args);

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(ordered_json::parse(r.out)["query"]["limit"], 7);
    auto params = fake_.Requests().back().Params();
    std::vector<std::string> names;
    // The request must carry exactly these four parameter names and no others.
    for (const auto& [name, value] : params) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"dimensions", "metrics", "since", "until"}));
    EXPECT_EQ(params.find("dimensions")->second, c.code);
    EXPECT_EQ(params.find("metrics")->second, "queryCount");
    const std::string until = params.find("until")->second;
    // until is compared as text with the formatted bracket times. That ordering matches time order
    // only while all three share the same fixed layout.
    EXPECT_GE(until, quarn::utils::UTCSeconds(before_));
    EXPECT_LE(until, quarn::utils::UTCSeconds(after_));
    // since is recomputed from the until that was actually sent, using Before in the local zone,
    // so it must match exactly rather than within a bracket. The ratelimit test below checks plain
    // hour differences instead.
    EXPECT_EQ(params.find("since")->second,
              quarn::utils::UTCSeconds(quarn::utils::Before(FromUTC(until), c.span, zone)))
        << c.dimension;
  }
}

TEST_F(AnalyticsE2E, DnsAnalyticsTable) {
  // There is one data row with two metric values and two time intervals. Each printed row pairs an
  // interval with the metric at the same position and repeats the NOERROR dimension.
  fake_.On("GET", Zone() + "/dns_analytics/report/bytime")
      .RespondJson({{"success", true},
                    {"result",
                     {{"data", {{{"dimensions", {"NOERROR"}}, {"metrics", {{3, 4}}}}}},
                      {"time_intervals", ordered_json::array({ordered_json::array({"a", "b"}),
                                                              ordered_json::array({"b", "c"})})},
                      {"query", {{"dimensions", {"responseCode"}}}}}}});

  ProcessResult r = Run({"dns-analytics", "z1", "queries-by-response-code"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "Getting DNS analytics of domain 'z1' ...\n"
            "OK\n"
            "Since   Until   Queries   Response Code   \n"
            "a       b       3         NOERROR   \n"
            "b       c       4         NOERROR   \n");
}

// ---- ratelimit-analytics ----------------------------------------------------

TEST_F(AnalyticsE2E, RatelimitAnalyticsSendsPlainUTCDurations) {
  // hours is the exact length of the window: 168 by default (seven days), 24 for 1d, and 720, 1440
  // and 2160 for one to three months. delta defaults to "3600" when --time-delta is not given.
  struct Case {
    std::vector<std::string> args;
    int hours;
    const char* delta;
  } cases[] = {
      {{}, 168, "3600"},
      {{"--recent", "6h", "--time-delta", "60"}, 6, "60"},
      {{"--recent", "12h"}, 12, "3600"},
      {{"--recent", "1d", "--time-delta", "86400"}, 24, "86400"},
      {{"--recent", "1m"}, 720, "3600"},
      {{"--recent", "2m", "--time-delta", "2592000"}, 1440, "2592000"},
      {{"--recent", "3m"}, 2160, "3600"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"ratelimit-analytics", "z1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    fake_.On("GET", Zone() + "/rate_limit_analytics").RespondJson({{"since", "x"}, {"timeseries", nullptr}});

    ProcessResult r = RunInZone(args);

    ASSERT_EQ(r.exit_status, 0) << r;
    auto params = fake_.Requests().back().Params();
    // Exactly three parameters are sent: since, until and time_delta.
    ASSERT_EQ(params.size(), 3u) << fake_.Describe();
    EXPECT_EQ(params.find("time_delta")->second, c.delta);
    const std::string since = params.find("since")->second, until = params.find("until")->second;
    EXPECT_GE(until, quarn::utils::UTCSeconds(before_));
    EXPECT_LE(until, quarn::utils::UTCSeconds(after_));
    // The difference is checked as an exact number of hours with no zone involved, so a month here
    // is always 720 hours.
    EXPECT_EQ(FromUTC(until) - FromUTC(since), std::chrono::hours(c.hours)) << since << " " << until;
  }
}

TEST_F(AnalyticsE2E, RatelimitAnalyticsReport) {
  // The rule's actions carry only all and ban. The table prints 0 for error, allow and simulate.
  fake_.On("GET", Zone() + "/rate_limit_analytics")
      .Times(2)
      .RespondJson({{"since", "s"},
                    {"until", "u"},
                    {"time_delta", 3600},
                    {"timeseries",
                     {{{"since", "s1"},
                       {"until", "u1"},
                       {"rules", {{"r1", {{"actions", {{"all", 9}, {"ban", 2}}}}}}}}}}});

  ProcessResult table = Run({"ratelimit-analytics", "z1"});
  // Unlike web-analytics, the JSON output here is the whole answer, including its top-level since.
  ProcessResult json = Run({"ratelimit-analytics", "z1", "--output", "JSON"});

  ASSERT_EQ(table.exit_status, 0) << table;
  EXPECT_EQ(table.out,
            "Getting ratelimit analytics of domain 'z1' ...\n"
            "OK\n"
            "Rule ID   Since   Until   All   Error   Allow   Simulate   Ban   \n"
            "r1        s1      u1      9     0       0       0          2   \n");
  ASSERT_EQ(json.exit_status, 0) << json;
  auto printed = ordered_json::parse(json.out);
  EXPECT_EQ(printed["since"], "s");
  EXPECT_EQ(printed["timeseries"][0]["rules"]["r1"]["actions"]["ban"], 2);
}

// ---- refusals ---------------------------------------------------------------

TEST_F(AnalyticsE2E, RefusedValuesSendNoRequest) {
  // In the first case both --recent and -t are bad, and only the since value is reported. In the
  // ratelimit case the --time-delta error is reported before the bad --recent. DNS accepts since
  // values only up to 1w, and its dimension check is case-sensitive.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"web-analytics", "z1", "--recent", "2d", "-t", "nothing"},
       "The value \"2d\" is not valid for \"since\". Valid values for \"since\" are \"6h\", \"12h\", \"1d\", "
       "\"1w\", \"1m\", \"2m\", \"3m\"."},
      {{"web-analytics", "z1", "-t", "Requests"},
       "The value \"Requests\" is not valid for \"table\". Valid values for \"table\" are \"requests\", "
       "\"bandwidth\", \"uniques\", \"threats\", \"status_code\"."},
      {{"dns-analytics", "z1", "Queries-By-Type", "-s", "1m"},
       "The value \"1m\" is not valid for \"since\". Valid values for \"since\" are \"6h\", \"12h\", \"1d\", "
       "\"1w\"."},
      {{"dns-analytics", "z1", "Queries-By-Type"},
       "Queries-By-Type is invalid. The valid value should be either 'queries-by-response-code' or "
       "'queries-by-type'"},
      {{"dns-analytics", "z1"}, "'DNS_DOMAIN_ID' and 'DIMENSION' are both required."},
      {{"ratelimit-analytics", "z1", "--time-delta", "120", "--recent", "2d"},
       "The value \"120\" is not valid for \"--time-delta\". Valid values for \"--time-delta\" are \"60\", "
       "\"3600\", \"86400\", \"2592000\"."},
      {{"ratelimit-analytics", "z1", "--recent", ""},
       "The value \"\" is not valid for \"since\". Valid values for \"since\" are \"6h\", \"12h\", \"1d\", "
       "\"1w\", \"1m\", \"2m\", \"3m\"."},
  };
  for (const auto& c : cases) {
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    // Usage errors go to standard output with exit status 1, prefixed "FAILED\nIncorrect Usage. "
    // and followed by a blank line.
    EXPECT_EQ(r.out, "FAILED\nIncorrect Usage. " + c.message + "\n\n") << c.args[0];
  }
  // Checked once after all the cases, so no refused case may have reached the service.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(AnalyticsE2E, AFailedAnswerFollowsTheProgressLine) {
  fake_.On("GET", Zone() + "/analytics/dashboard").Respond(500, "down");

  ProcessResult r = Run({"web-analytics", "z1"});

  EXPECT_EQ(r.exit_status, 1) << r;
  // FAILED follows the progress line directly, and the service's body text "down" appears
  // somewhere in the output.
  EXPECT_TRUE(r.out.starts_with("Getting analytics of domain 'z1' ...\nFAILED\n")) << r.out;
  EXPECT_NE(r.out.find("down"), std::string::npos) << r.out;
}

}  // namespace
