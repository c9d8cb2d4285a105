// The load-balancer, pool and event commands end to end: the real binary
// against the fake service, with the context instance in the cache file.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/glb_e2e.hpp"
#include "tests/support/arrival_latch.hpp"
#include "tests/support/iam_service.hpp"
#include "tests/support/temp_home.hpp"

namespace {

using nlohmann::ordered_json;
using testsupport::ProcessResult;

using GlbE2E = glbe2e::GlbE2ETest;

// A pool record named after its id and always enabled. Only its healthy flag varies, and that flag
// decides whether the pool counts as available.
ordered_json Pool(const std::string& id, bool healthy) {
  return {{"id", id}, {"name", "pool-" + id}, {"enabled", true}, {"healthy", healthy}};
}

// lb1 names A twice (as fallback and as default) and B once, so it counts 2/2. lb2 names B and C,
// and C is down, so it counts 1/2. lb2 has no ttl and no proxied member, so it shows 0 and false.
TEST_F(GlbE2E, ListCountsEachDistinctPoolOnceAllInFlightThroughOneTokenRefresh) {
  // lb2 has no fallback pool: that is no pool, neither asked for nor counted.
  const ordered_json lbs = {
      {{"id", "lb1"},
       {"name", "www.example.com"},
       {"ttl", 30},
       {"fallback_pool", "A"},
       {"default_pools", {"A", "B"}},
       {"proxied", true},
       {"enabled", true}},
      {{"id", "lb2"},
       {"name", "api.example.com"},
       {"fallback_pool", ""},
       {"default_pools", {"B", "C"}},
       {"region_pools", {{"WNAM", {"C"}}}},
       {"enabled", false}},
  };
  // The fake's IAM token endpoint. refreshes() and token() below report how often the program
  // renewed its token and which token it received.
  testsupport::IamTokenEndpoint iam(fake_, testsupport::kInitialRefreshToken, 1);
  // The token expires right after the list is answered, in the middle of the listing.
  fake_.On("GET", Glbs()).RespondWith([&](const auto&) {
    // From here on, stale tokens are refused. The pool queries that follow the list therefore
    // carry a token that no longer works, and they must be sent again after a refresh.
    iam.RejectStaleTokens();
    return testsupport::Response::Json(Answer(lbs));
  });
  // Each pool handler blocks until all three have arrived. A false return means a pool was
  // answered before all three were asked for. The program must therefore send the three queries
  // together, not one after another.
  auto latch = std::make_shared<testsupport::ArrivalLatch>(3);
  for (const std::string id : {"A", "B", "C"}) {
    fake_.On("GET", Pools(id)).RespondWith([this, latch, id](const auto&) {
      if (!latch->ArriveAndWait()) fake_.Fail("pool " + id + " was answered before every pool was asked for");
      // C is answered as down, which makes lb2 count 1/2 while lb1, holding only A and B, counts
      // 2/2.
      return testsupport::Response::Json(Answer(Pool(id, id != "C")));
    });
  }

  ProcessResult r = Run({"glbs", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // Three queries failed on the stale token at about the same time, yet the token was renewed only
  // once, and all three retries shared the new one.
  EXPECT_EQ(iam.refreshes(), 1);
  EXPECT_EQ(r.out,
            "Listing GLBs of domain 'z1' for service instance 'glb-e2e' ...\n"
            "OK\n"
            "ID    Name              Available Pools   TTL   Proxied   Enabled   \n"
            "lb1   www.example.com   2/2               30    true      true   \n"
            "lb2   api.example.com   1/2               0     false     false   \n");
  // Each pool was answered exactly once (the routes allow one use each); the
  // rejected first tries were the only other pool requests.
  for (const std::string id : {"A", "B", "C"}) {
    // The last try for each pool must carry the renewed token; any earlier tries are the rejected
    // ones.
    auto asked = fake_.Requests("GET", Pools(id));
    ASSERT_FALSE(asked.empty()) << id;
    EXPECT_EQ(asked.back().Header("Authorization"), iam.token()) << id;
  }
  // Pools are asked for one id at a time, never through the listing of all pools.
  EXPECT_TRUE(fake_.Requests("GET", Pools()).empty()) << fake_.Describe();
}

// A "busy" text answer with the given status. Its Retry-After header carries the pause exactly as
// given, spaces included.
testsupport::Response Busy(int status, const std::string& retryAfter) {
  testsupport::Response busy = testsupport::Response::Text("busy", status);
  busy.headers = {{"Retry-After", retryAfter}};
  return busy;
}

// A pool whose status query fails is neither healthy nor down: each command
// that counts available pools shows it apart and names it on standard
// error. A read then fails; a write the service took does not, or a script
// would send it again. A busy service (429, 503) is asked again, after the
// pause it names, if that pause is short.
TEST_F(GlbE2E, PoolsWhoseHealthCannotBeLearnedAreShownUnknownNamedAndFailOnlyAReadRun) {
  // The fallback pool A is also among the defaults, so the balancer names five distinct pools, A
  // to E, and the count is out of 5.
  const ordered_json lb = {{"id", "lb1"},
                           {"name", "www.example.com"},
                           {"fallback_pool", "A"},
                           {"default_pools", {"A", "B", "C", "D", "E"}},
                           {"enabled", true}};
  // A read prints its table before it fails: no OK line, then FAILED, then the pools whose health
  // stayed unknown.
  const std::string readTable =
      "Listing GLBs of domain 'z1' for service instance 'glb-e2e' ...\n"
      "ID    Name              Available Pools   TTL   Proxied   Enabled   \n"
      "lb1   www.example.com   1/5 (3 unknown)   0     false     true   \n"
      "FAILED\n"
      "The health of these pools is unknown: B, D, E.\n\n";
  // A write that the service took prints OK and its table. The unknown pools are counted apart,
  // but they do not fail the run.
  const std::string writtenTable =
      "Creating GLB in domain 'z1' for service instance 'glb-e2e' ...\n"
      "OK\n"
      "                      \n"
      "ID                 lb1   \n"
      "Name               www.example.com   \n"
      "Created On         N/A   \n"
      "Modified On        N/A   \n"
      "Description           \n"
      "Proxied            false   \n"
      "TTL                0   \n"
      "Fallback Pool      A   \n"
      "Default Pools      A, B, C, D, E   \n"
      "Region Pools       \n"
      "Session Affinity      \n"
      "Available Pools    1/5 (3 unknown)   \n";
  struct Case {
    std::vector<std::string> args;
    std::string method, path;
    ordered_json answer;
    int status;
    std::string table;  // standard output without --output JSON
  };
  // Reads exit 1 and writes exit 0. JSON runs print no table, so their count is checked in the
  // printed JSON instead.
  const Case cases[] = {
      {{"glbs", "z1", "--output", "JSON"}, "GET", Glbs(), ordered_json::array({lb}), 1, ""},
      {{"glb", "z1", "lb1", "--output", "JSON"}, "GET", Glbs("z1", "lb1"), lb, 1, ""},
      {{"glbs", "z1"}, "GET", Glbs(), ordered_json::array({lb}), 1, readTable},
      {{"glb-create", "z1", "-s", "{}", "--output", "JSON"}, "POST", Glbs(), lb, 0, ""},
      {{"glb-update", "z1", "lb1", "-s", "{}", "--output", "JSON"}, "PUT", Glbs("z1", "lb1"), lb, 0, ""},
      {{"glb-create", "z1", "-s", "{}"}, "POST", Glbs(), lb, 0, writtenTable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    // Every route is set anew for each case, and Verify at the end of the loop checks them before
    // the next case adds its own.
    fake_.On(c.method, c.path).RespondJson(Answer(c.answer));
    // A is busy once, then healthy; B stays busy; C is down; D is gone; E
    // asks for a pause longer than a command waits.
    fake_.On("GET", Pools("A")).Respond(Busy(503, "0"));
    fake_.On("GET", Pools("A")).RespondJson(Answer(Pool("A", true)));
    // B answers 429 four times. Its pause " 0 " is read as zero despite the spaces. B is still
    // busy after those tries, so its health stays unknown.
    fake_.On("GET", Pools("B")).Times(4).Respond(Busy(429, " 0 "));
    fake_.On("GET", Pools("C")).RespondJson(Answer(Pool("C", false)));
    // D answers 404, which leaves its health unknown. C, by contrast, answers down, which is a
    // known state and counts as unavailable rather than unknown.
    fake_.On("GET", Pools("D")).Respond(404, "gone");
    // E names a pause of an hour, which is longer than a command waits, so E is not asked again
    // and its health stays unknown.
    fake_.On("GET", Pools("E")).Respond(Busy(503, "3600"));

    ProcessResult r = Run(c.args);

    EXPECT_EQ(r.exit_status, c.status) << r;
    // Each unknown pool is named on standard error, with the status and body of its last answer. C
    // is absent from the list because its health is known.
    EXPECT_EQ(
        r.err,
        "The health of pool 'B' is unknown: Error response from server. Status code: 429; message: busy\n"
        "The health of pool 'D' is unknown: Error response from server. Status code: 404; message: gone\n"
        "The health of pool 'E' is unknown: Error response from server. Status code: 503; message: busy\n");
    // List output is an array, while show and write output is one object. Either way, the count is
    // found in the AvailablePools member.
    if (c.args.back() == "JSON") {
      auto printed = ordered_json::parse(r.out);
      EXPECT_EQ((printed.is_array() ? printed[0] : printed)["AvailablePools"], "1/5 (3 unknown)") << r.out;
    } else {
      EXPECT_EQ(r.out, c.table);
    }
    fake_.Verify();
  }
}

// Hundreds of pools under a low limit of open files: the queries are sent a
// few at a time, so each is answered as it would be alone.
TEST_F(GlbE2E, ManyPoolsUnderALowOpenFileLimitAreEachAskedOnceAndCounted) {
  // Each of the 600 balancers names its own pool, so 600 distinct pool queries must go out. That
  // is far more than a limit of 256 descriptors would allow at once.
  constexpr int kPools = 600;
  ordered_json lbs = ordered_json::array();
  for (int i = 0; i < kPools; ++i) {
    const std::string id = "p" + std::to_string(i);
    lbs.push_back({{"id", "lb" + std::to_string(i)}, {"name", id + ".example.com"}, {"fallback_pool", id}});
    fake_.On("GET", Pools(id)).RespondJson(Answer(Pool(id, true)));
  }
  fake_.On("GET", Glbs()).RespondJson(Answer(lbs));

  // Far fewer descriptors than the pools would take at once, each request
  // holding one or two. Wine keeps descriptors of its own for a program: the
  // limit is the Linux program's.
  ProcessResult r = RunScript(
      std::string(RunsWindowsProgram() ? "" : "ulimit -n 256 && ") + "quarnline glbs z1 --output JSON", {});

  ASSERT_EQ(r.exit_status, 0) << r;
  // An empty standard error shows that no pool query failed and no pool's health was left unknown.
  EXPECT_EQ(r.err, "");
  auto printed = ordered_json::parse(r.out);
  ASSERT_EQ(printed.size(), static_cast<std::size_t>(kPools));
  // Each balancer counts its one healthy pool as 1/1.
  for (const auto& lb : printed) EXPECT_EQ(lb["AvailablePools"], "1/1") << lb["id"];
}

// Dates far from today go out as the same dates: every year 0000 to 9999
// that a UTC date can carry, beyond what a count of nanoseconds holds.
TEST_F(GlbE2E, EventsSendFarDatesUnchangedAndRefuseWhatUtcCannotWrite) {
  struct Case {
    const char* tz;
    std::string option, date;
    std::string sent;  // the parameter's value, or the usage error
  };
  // A local date is sent as the UTC instant of its midnight: EST5 adds five hours, and CST-8 takes
  // eight off, so 0001-01-01 in CST-8 falls back into year 0000. The 1677 and 2262 dates lie just
  // outside the span that a signed 64-bit count of nanoseconds since 1970 covers. 0000-01-01 in
  // CST-8 would land before year 0000 in UTC, so it is refused.
  const Case cases[] = {
      {"UTC0", "--until", "9999-12-31", "9999-12-31T00:00:00Z"},
      {"EST5", "--until", "9999-12-31", "9999-12-31T05:00:00Z"},
      {"UTC0", "--since", "0001-01-01", "0001-01-01T00:00:00Z"},
      {"CST-8", "--since", "0001-01-01", "0000-12-31T16:00:00Z"},
      {"UTC0", "--since", "0000-01-01", "0000-01-01T00:00:00Z"},
      {"UTC0", "--since", "1677-09-21", "1677-09-21T00:00:00Z"},
      {"UTC0", "--until", "2262-04-12", "2262-04-12T00:00:00Z"},
      {"CST-8", "--since", "0000-01-01",
       "Incorrect Usage. --since Should be a date within the years 0000 to 9999 in UTC."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " " + c.option + " " + c.date);
    // A refused date gets no route, since it must fail before any request is made.
    const bool refused = c.sent.starts_with("Incorrect Usage.");
    if (!refused) fake_.On("GET", Events()).RespondJson(Answer(ordered_json::array()));

    ProcessResult r = Run({"glb-events", c.option, c.date}, testsupport::RunOptions().Env("TZ", c.tz));

    if (refused) {
      EXPECT_EQ(r.exit_status, 1) << r;
      EXPECT_EQ(r.out, "FAILED\n" + c.sent + "\n\n");
      continue;
    }
    ASSERT_EQ(r.exit_status, 0) << r;
    // The option's name without its dashes is the only query parameter, so "--until" is sent as
    // until.
    EXPECT_EQ(fake_.Requests("GET", Events()).back().Params(),
              (testsupport::FieldMap{{c.option.substr(2), c.sent}}));
  }
  // One request is expected per accepted case: eight cases, one of them refused, give seven
  // requests.
  EXPECT_EQ(fake_.Requests().size(), std::size(cases) - 1) << fake_.Describe();
}

TEST_F(GlbE2E, ShowTakesAnyOutputAsJsonAndCarriesAvailablePools) {
  const ordered_json lb = {{"id", "lb/1"},         {"name", "www.example.com"},
                           {"fallback_pool", "A"}, {"default_pools", {"A"}},
                           {"enabled", true},      {"session_affinity", "cookie"}};
  // Each of the two runs fetches the balancer and then its one pool.
  fake_.On("GET", Glbs("z1", "lb/1")).Times(2).RespondJson(Answer(lb));
  fake_.On("GET", Pools("A")).Times(2).RespondJson(Answer(Pool("A", true)));

  ProcessResult table = Run({"glb", "z1", "lb/1"});
  // "xml" is not refused here, unlike for glb-create; show prints JSON for any output value.
  ProcessResult json = Run({"glb", "z1", "lb/1", "--output", "xml"});

  ASSERT_EQ(table.exit_status, 0) << table;
  // Absent ttl and proxied show as 0 and false, absent dates show as N/A, and the one healthy pool
  // shows as 1/1.
  EXPECT_EQ(table.out,
            "Getting GLB 'lb/1' in domain 'z1' for service instance 'glb-e2e' ...\n"
            "OK\n"
            "                      \n"
            "ID                 lb/1   \n"
            "Name               www.example.com   \n"
            "Created On         N/A   \n"
            "Modified On        N/A   \n"
            "Description           \n"
            "Proxied            false   \n"
            "TTL                0   \n"
            "Fallback Pool      A   \n"
            "Default Pools      A   \n"
            "Region Pools       \n"
            "Session Affinity   cookie   \n"
            "Available Pools    1/1   \n");
  ASSERT_EQ(json.exit_status, 0) << json;
  // Members follow the program's own order, with enabled before default_pools, rather than the
  // answer's order. AvailablePools is added last.
  EXPECT_EQ(json.out,
            "{\n"
            "    \"id\": \"lb/1\",\n"
            "    \"name\": \"www.example.com\",\n"
            "    \"fallback_pool\": \"A\",\n"
            "    \"enabled\": true,\n"
            "    \"default_pools\": [\n"
            "        \"A\"\n"
            "    ],\n"
            "    \"session_affinity\": \"cookie\",\n"
            "    \"AvailablePools\": \"1/1\"\n"
            "}\n");
}

TEST_F(GlbE2E, CreateAndUpdateSendTheJsonAsWrittenAndDeleteSendsNothing) {
  // The irregular spacing shows that the body goes out as written, without being re-encoded.
  const std::string body = "{ \"name\": \"www\" ,\"fallback_pool\":\"A\" }";
  const ordered_json lb = {{"id", "lb1"}, {"name", "www.example.com"}, {"fallback_pool", "A"}};
  fake_.On("POST", Glbs()).RespondJson(Answer(lb));
  fake_.On("PUT", Glbs("z1", "lb1")).RespondJson(Answer(lb));
  // Create and update each query A to count their answer's pools; delete fetches no pool.
  fake_.On("GET", Pools("A")).Times(2).RespondJson(Answer(Pool("A", false)));
  fake_.On("DELETE", Glbs("z1", "lb1")).Respond(200, "");

  // Lower-case "json" is accepted as JSON.
  ProcessResult created = Run({"glb-create", "z1", "-s", body, "--output", "json"});
  ProcessResult updated = Run({"glb-update", "z1", "lb1", "-s", body});
  ProcessResult deleted = Run({"glb-delete", "z1", "lb1"});

  ASSERT_EQ(created.exit_status, 0) << created;
  EXPECT_EQ(fake_.Requests("POST", Glbs())[0].body, body);
  // A is down, so zero of the balancer's one pool is available.
  EXPECT_EQ(ordered_json::parse(created.out)["AvailablePools"], "0/1");
  ASSERT_EQ(updated.exit_status, 0) << updated;
  EXPECT_EQ(fake_.Requests("PUT", Glbs("z1", "lb1"))[0].body, body);
  EXPECT_TRUE(
      updated.out.starts_with("Updating GLB 'lb1' in domain 'z1' for service instance 'glb-e2e' ...\nOK\n"))
      << updated.out;
  ASSERT_EQ(deleted.exit_status, 0) << deleted;
  EXPECT_EQ(deleted.out, "Deleting GLB 'lb1' in domain 'z1' for service instance 'glb-e2e' ...\nOK\n");
}

TEST_F(GlbE2E, UsageErrorsComeBeforeAnyRequest) {
  // The file exists so that the -j case fails only for naming both inputs, not for a missing file.
  home_.WriteFile("pool.json", "{}");
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The "2018-02-30" case has a well-formed but impossible date, and its error wins over the
  // invalid "TRUE" that follows it.
  const Case cases[] = {
      {{"glb-create", "z1"}, "Incorrect Usage. Either 'json-str' or 'json-file' is needed."},
      {{"glb-create", "-s", "{}"}, "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
      {{"glb-create", "z1", "-s", "{}", "--output", "xml"},
       "Unknow output format, only JSON is supported now."},
      {{"glb-update", "z1", "-s", "{}"}, "Incorrect Usage. 'DNS_DOMAIN_ID' and 'GLB_ID' are both required."},
      {{"glb-update", "z1", "lb1", "x", "-s", "{}"}, "Incorrect Usage. Too many inputs."},
      {{"glbs"}, "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
      {{"glb-pool-delete"}, "Incorrect Usage. 'GLB_POOL_ID' is required."},
      {{"glb-pool", "p1", "p2"}, "Incorrect Usage. Too many inputs."},
      {{"glb-pool-create", "-s", "{}", "--output", "yaml"},
       "Unknow output format, only JSON is supported now."},
      {{"glb-pool-create", "-s", "{}", "-j", home_.path() + "/pool.json"},
       "Incorrect Usage. Can't have 'json-str' and 'json-file' at the same time."},
      {{"glb-pool-update", "p1", "-s", "{}", "--remove-origin", "a"},
       "Incorrect Usage. The JSON input options cannot be used together with the origin options."},
      {{"glb-events", "-s", "2018/11/26"},
       "Incorrect Usage. --since Should be in ISO8601 format as following: \"2018-11-26\"."},
      // A bad date is reported before a bad health value.
      {{"glb-events", "--until", "2018-02-30", "--pool-healthy", "TRUE"},
       "Incorrect Usage. --until Should be in ISO8601 format as following: \"2018-11-26\"."},
      {{"glb-events", "--origin-healthy", "TRUE"},
       "Incorrect Usage. The value \"TRUE\" is not valid for \"--origin-healthy\". Valid values for "
       "\"--origin-healthy\" are \"true\", \"false\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\n" + c.out + "\n\n");
  }
  // None of the cases reached the service.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(GlbE2E, EventsSendLocalDatesAsUtcAndShowOneRowPerAffectedOrigin) {
  // One event with one failing origin, wrapped in the service's full envelope with paging
  // information.
  const ordered_json events = {
      {"success", true},
      {"errors", ordered_json::array()},
      {"messages", ordered_json::array()},
      {"result",
       {{{"id", 7},
         {"timestamp", "2018-11-26T10:00:00Z"},
         {"pool", {{"id", "p1"}, {"name", "us"}, {"healthy", false}, {"changed", true}}},
         {"origins", {{{"name", "web1"}, {"healthy", false}, {"failure_reason", "HTTP timeout"}}}}}}},
      {"result_info", {{"page", 1}, {"per_page", 20}, {"count", 1}, {"total_count", 1}}},
  };
  struct Case {
    const char* tz;
    std::string since, until;
  };
  // POSIX zones: "CST-8" is eight hours ahead of UTC, "EST5" five hours behind.
  const Case cases[] = {
      {"CST-8", "2018-11-25T16:00:00Z", "2018-11-27T16:00:00Z"},
      {"EST5", "2018-11-26T05:00:00Z", "2018-11-28T05:00:00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz);
    fake_.On("GET", Events()).RespondJson(events);

    // Each date is sent as local midnight converted to UTC. For example, 2018-11-26 in CST-8
    // becomes 2018-11-25T16:00:00Z, and in EST5 it becomes 2018-11-26T05:00:00Z.
    ProcessResult r = Run({"glb-events", "-s", "2018-11-26", "--until", "2018-11-28", "--pool-name", "us",
                           "--origin-healthy", "false"},
                          testsupport::RunOptions().Env("TZ", c.tz));

    ASSERT_EQ(r.exit_status, 0) << r;
    // Only the options given are sent, with dashes turned into underscores: --pool-name becomes
    // pool_name.
    EXPECT_EQ(fake_.Requests("GET", Events()).back().Params(),
              (testsupport::FieldMap{
                  {"since", c.since}, {"until", c.until}, {"pool_name", "us"}, {"origin_healthy", "false"}}));
    // One row is printed per affected origin, with the pool's name and health repeated on that
    // row.
    EXPECT_EQ(
        r.out,
        "Getting glb events for service instance 'glb-e2e' ...\n"
        "OK\n"
        "Date(UTC)              Origin Health   Affected Origin   Event Description   Pool Health   Pool "
        "Name   \n"
        "2018-11-26T10:00:00Z   false           web1              HTTP timeout        false         us   \n");
  }

  // Without options no filter is sent; JSON output is the whole envelope,
  // the events' false flags left out.
  fake_.On("GET", Events()).Query("").RespondJson(events);
  // The route above matches only a request without a query string, so no filter may be sent when
  // no options are given.
  ProcessResult json = Run({"glb-events", "--output", "JSON"});
  ASSERT_EQ(json.exit_status, 0) << json;
  // The expected output is the envelope with its false healthy flags removed. The true changed
  // flag and every other member stay.
  auto printed = events;
  printed["result"][0]["pool"].erase("healthy");
  printed["result"][0]["origins"][0].erase("healthy");
  EXPECT_EQ(ordered_json::parse(json.out), printed);
}

// A pool as the service answers it: three origins, one of them failing.
const ordered_json kPool = {
    {"id", "p/1"},
    {"created_on", "2024-01-02T03:04:05Z"},
    {"modified_on", "2024-01-02T03:04:05Z"},
    {"name", "us-pool"},
    {"enabled", true},
    {"minimum_origins", 1},
    {"monitor", "m1"},
    {"origins",
     {{{"name", "a"},
       {"address", "192.0.2.1"},
       {"enabled", false},
       {"weight", 1},
       {"healthy", false},
       {"failure_reason", "HTTP timeout"}},
      {{"name", "b"}, {"address", "192.0.2.2"}, {"enabled", true}, {"weight", 0.5}, {"healthy", true}},
      {{"name", "c"}, {"address", "192.0.2.3"}, {"enabled", true}, {"weight", 1}, {"healthy", true}}}},
    {"healthy", true},
    {"check_regions", {"WNAM"}},
};

TEST_F(GlbE2E, PoolUpdateEditsTheFetchedOriginsAndSendsThePoolBackWhole) {
  fake_.On("GET", Pools("p/1")).RespondJson(Answer(kPool));
  // The answer echoes the pool that was sent, with the id put back, so the printed table shows
  // exactly what went out.
  fake_.On("PUT", Pools("p/1")).RespondWith([](const testsupport::RecordedRequest& r) {
    auto pool = r.Json();
    pool["id"] = "p/1";
    return testsupport::Response::Json(Answer(pool));
  });

  // a is enabled by its address, b disabled, c removed and added anew.
  ProcessResult r =
      Run({"glb-pool-update", "p/1", "--enable-origin", "192.0.2.1", "--disable-origin", "b",
           "--remove-origin", "c", "--add-origin", "name=c,address=192.0.2.9,enabled=true,weight=0.25"});

  ASSERT_EQ(r.exit_status, 0) << r;
  auto sent = fake_.Requests("PUT", Pools("p/1"));
  ASSERT_EQ(sent.size(), 1u);
  // The fetched pool goes back without id, created_on, modified_on and a's failure_reason. a is
  // enabled and b disabled in place, and the added c comes last with healthy set to false.
  EXPECT_EQ(sent[0].body,
            R"({"name":"us-pool","enabled":true,"minimum_origins":1,"monitor":"m1","origins":[)"
            R"({"name":"a","address":"192.0.2.1","enabled":true,"weight":1,"healthy":false},)"
            R"({"name":"b","address":"192.0.2.2","enabled":false,"weight":0.5,"healthy":true},)"
            R"({"name":"c","address":"192.0.2.9","enabled":true,"weight":0.25,"healthy":false}],)"
            R"("healthy":true,"check_regions":["WNAM"]})");
  // The echo carries no dates and no failure reasons, so those rows show N/A or stay empty.
  EXPECT_EQ(r.out,
            "Updating GLB pool 'p/1' for service instance 'glb-e2e' ...\n"
            "OK\n"
            "                        \n"
            "ID                   p/1   \n"
            "Name                 us-pool   \n"
            "Created On           N/A   \n"
            "Modified On          N/A   \n"
            "Description             \n"
            "Enabled              true   \n"
            "Minimum Origins      1   \n"
            "Monitor              m1   \n"
            "Healthy Status       true   \n"
            "Origins              \n"
            "    Name             a   \n"
            "    Address          192.0.2.1   \n"
            "    Enabled          true   \n"
            "    Weight           1   \n"
            "    Healthy Status   false   \n"
            "    Failure Reason      \n"
            "                        \n"
            "    Name             b   \n"
            "    Address          192.0.2.2   \n"
            "    Enabled          false   \n"
            "    Weight           0.5   \n"
            "    Healthy Status   true   \n"
            "    Failure Reason      \n"
            "                        \n"
            "    Name             c   \n"
            "    Address          192.0.2.9   \n"
            "    Enabled          true   \n"
            "    Weight           0.25   \n"
            "    Healthy Status   false   \n"
            "    Failure Reason      \n"
            "                        \n"
            "Notification Email      \n"
            "Check Regions        WNAM   \n");
}

TEST_F(GlbE2E, PoolUpdateSendsBackWhatTheProgramDoesNotKnow) {
  // The pool as a newer service sends it: a steering policy, origins with a
  // Host header, members in its own order.
  const std::string fetched =
      R"({"id":"p/1","created_on":"2024-01-02T03:04:05Z","modified_on":"2024-01-02T03:04:05Z",)"
      R"("name":"us-pool","origin_steering":{"policy":"least_connections"},"enabled":true,"origins":[)"
      R"({"name":"a","address":"192.0.2.1","enabled":false,"weight":1,"header":{"Host":["a.example.com"]},)"
      R"("failure_reason":"HTTP timeout"},)"
      R"({"name":"b","address":"192.0.2.2","enabled":true,"weight":1,"header":{"Host":["b.example.com"]}}],)"
      R"("load_shedding":{"default_percent":0}})";
  // The pool is given as raw text, so its member order and the members the program does not know
  // reach it exactly as written.
  fake_.On("GET", Pools("p/1"))
      .Respond(testsupport::Response::Text(R"({"success":true,"result":)" + fetched + "}", 200,
                                           "application/json"));
  fake_.On("PUT", Pools("p/1")).RespondJson(Answer(kPool));

  ProcessResult r = Run({"glb-pool-update", "p/1", "--enable-origin", "a", "--output", "JSON"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // Unknown members keep their place and content. Only id, the two dates and failure_reason are
  // dropped, and a's enabled turns true.
  EXPECT_EQ(
      fake_.Requests("PUT", Pools("p/1"))[0].body,
      R"({"name":"us-pool","origin_steering":{"policy":"least_connections"},"enabled":true,"origins":[)"
      R"({"name":"a","address":"192.0.2.1","enabled":true,"weight":1,"header":{"Host":["a.example.com"]}},)"
      R"({"name":"b","address":"192.0.2.2","enabled":true,"weight":1,"header":{"Host":["b.example.com"]}}],)"
      R"("load_shedding":{"default_percent":0}})");

  // An answer without a pool is not sent back as an empty one.
  fake_.On("GET", Pools("p/1")).RespondJson({{"success", true}, {"result", nullptr}});
  // With a null result, the run fails while decoding and sends no PUT.
  ProcessResult none = Run({"glb-pool-update", "p/1"});
  EXPECT_EQ(none.exit_status, 1) << none;
  EXPECT_EQ(none.out, "FAILED\njson: cannot unmarshal null into value of type LoadBalancerPool\n\n");
  // The single PUT is the one from the first run.
  EXPECT_EQ(fake_.Requests("PUT", Pools("p/1")).size(), 1u) << fake_.Describe();
}

// Disabling an origin the service sent without "enabled" (or with null)
// sends it disabled: the service would take the missing member as enabled.
TEST_F(GlbE2E, PoolUpdateSendsTheOriginsStateTheOptionGaveWhateverThePoolHeld) {
  const std::string fetched =
      R"({"id":"p/1","name":"web-pool","origins":[{"name":"web1","address":"192.0.2.1"},)"
      R"({"name":"web2","address":"192.0.2.2","weight":1},{"name":"web3","enabled":null,"address":"192.0.2.3"}]})";
  fake_.On("GET", Pools("p/1"))
      .Respond(testsupport::Response::Text(R"({"success":true,"result":)" + fetched + "}", 200,
                                           "application/json"));
  fake_.On("PUT", Pools("p/1")).RespondJson(Answer(kPool));

  ProcessResult r =
      Run({"glb-pool-update", "p/1", "--disable-origin", "web2", "--disable-origin", "192.0.2.3"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // web1 is left untouched and stays without an enabled member. web2 gets enabled false between
  // address and weight, and web3's null becomes false in place.
  EXPECT_EQ(fake_.Requests("PUT", Pools("p/1"))[0].body,
            R"({"name":"web-pool","origins":[{"name":"web1","address":"192.0.2.1"},)"
            R"({"name":"web2","address":"192.0.2.2","enabled":false,"weight":1},)"
            R"({"name":"web3","enabled":false,"address":"192.0.2.3"}]})");
}

TEST_F(GlbE2E, PoolUpdateConflictsFailBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string error;
  };
  const Case cases[] = {
      {"enable and disable one origin",
       {"--enable-origin", "a", "--disable-origin", "192.0.2.1"},
       "Incorrect Usage. Invalid parameter. Can not set origin '192.0.2.1' for both '--enable-origin' and "
       "'--disable-origin'."},
      {"add an origin that stays",
       {"--add-origin", "name=b,address=192.0.2.8"},
       "Incorrect Usage. Invalid parameter. Can not add origin 'b', already exist."},
      {"values that match no origin, each named once",
       {"--enable-origin", "x", "--disable-origin", "y", "--remove-origin", "x"},
       "Incorrect Usage. Invalid parameter. Can not find origin 'x,y'."},
      {"the same origin enabled twice",
       {"--enable-origin", "a", "--enable-origin", "a"},
       "Incorrect Usage. Invalid parameter. Can not find origin 'a'."},
      {"a weight that JSON cannot carry",
       {"--add-origin", "name=d,address=h,weight=NaN"},
       "converting \"NaN\" to a number: not a finite number"},
      {"an infinite weight",
       {"--add-origin", "name=d,address=h,weight=inf"},
       "converting \"inf\" to a number: not a finite number"},
      {"a weight too large to hold",
       {"--add-origin", "name=d,address=h,weight=1e400"},
       "converting \"1e400\" to a number: value out of range"},
      {"a weight that is no number",
       {"--add-origin", "name=d,address=h,weight=heavy"},
       "converting \"heavy\" to a number: invalid syntax"},
      {"enabled that is no boolean",
       {"--add-origin", "name=d,address=h,enabled=yes"},
       "converting \"yes\" to a boolean: invalid syntax"},
      {"no address",
       {"--add-origin", "name=d"},
       "Incorrect Usage. Both 'name' and 'address' are required for '--add-origin'."},
      {"a trailing comma",
       {"--add-origin", "name=d,address=h,"},
       "Incorrect Usage. Invalid parameter of '--add-origin'."},
      {"an unknown key",
       {"--add-origin", "name=d,address=h,port=80"},
       "Incorrect Usage. Unknow paramter of 'add-origin': 'port'."},
  };
  // The route allows one pool fetch per case, and no PUT route is set at all.
  fake_.On("GET", Pools("p/1")).Times(static_cast<int>(std::size(cases))).RespondJson(Answer(kPool));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"glb-pool-update", "p/1"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    ProcessResult r = Run(args);

    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\n" + c.error + "\n\n");
  }
  // No case sent the pool back.
  EXPECT_TRUE(fake_.Requests("PUT", Pools("p/1")).empty()) << fake_.Describe();
}

// A weight too small to hold is the nearest one there is, zero.
TEST_F(GlbE2E, PoolUpdateReadsAWeightTooSmallToHoldAsZero) {
  fake_.On("GET", Pools("p/1")).RespondJson(Answer(kPool));
  fake_.On("PUT", Pools("p/1")).RespondJson(Answer(kPool));

  // 1e-400 underflows a double and is read as 0, instead of being refused the way 1e400 is.
  ProcessResult r = Run({"glb-pool-update", "p/1", "--add-origin", "name=d,address=192.0.2.4,weight=1e-400"});

  ASSERT_EQ(r.exit_status, 0) << r;
  auto sent = fake_.Requests("PUT", Pools("p/1"));
  ASSERT_EQ(sent.size(), 1u);
  // The added origin, given without enabled, is sent with enabled false.
  EXPECT_NE(sent[0].body.find(R"({"name":"d","address":"192.0.2.4","enabled":false,"weight":0,)"),
            std::string::npos)
      << sent[0].body;
}

TEST_F(GlbE2E, PoolUpdateWithJsonSendsItUnchangedWithoutFetching) {
  const std::string body = "{\"name\": \"us-pool\", \"origins\": []}";
  fake_.On("PUT", Pools("p1")).RespondJson(Answer(kPool));

  // With -s the pool is not fetched; the single recorded request is the PUT.
  ProcessResult r = Run({"glb-pool-update", "p1", "-s", body, "--output", "JSON"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(fake_.Requests().size(), 1u) << fake_.Describe();
  EXPECT_EQ(fake_.Requests("PUT", Pools("p1"))[0].body, body);
  // The printed output comes from the answer, kPool, and not from the body that was sent.
  EXPECT_TRUE(r.out.starts_with("{\n    \"id\": \"p/1\",\n")) << r.out;
}

TEST_F(GlbE2E, PoolsListIgnoresArgumentsAndPoolTakesAnyOutputAsJson) {
  fake_.On("GET", Pools()).RespondJson(Answer(ordered_json::array({kPool})));
  fake_.On("GET", Pools("p/1")).RespondJson(Answer(kPool));
  fake_.On("POST", Pools()).RespondJson(Answer(kPool));
  fake_.On("DELETE", Pools("p/1")).Respond(200, "");

  // The extra argument is accepted and dropped.
  ProcessResult list = Run({"glb-pools", "extra"});
  // "yaml" is printed as JSON rather than refused.
  ProcessResult json = Run({"glb-pool", "p/1", "--output", "yaml"});
  ProcessResult created = Run({"glb-pool-create", "-s", "{\"name\":\"us-pool\"}"});
  ProcessResult deleted = Run({"glb-pool-delete", "p/1"});

  ASSERT_EQ(list.exit_status, 0) << list;
  EXPECT_EQ(list.out,
            "Listing GLB pools for service instance 'glb-e2e' ...\n"
            "OK\n"
            "ID    Name      Enabled   Minimum Origins   Monitor   Healthy Status   Notification Email   \n"
            "p/1   us-pool   true      1                 m1        true                \n");
  ASSERT_EQ(json.exit_status, 0) << json;
  auto printed = ordered_json::parse(json.out);
  // Show keeps failure_reason and the dates, which pool update leaves out of what it sends.
  EXPECT_EQ(printed["origins"][0]["failure_reason"], "HTTP timeout");
  EXPECT_EQ(printed["created_on"], "2024-01-02T03:04:05Z");
  ASSERT_EQ(created.exit_status, 0) << created;
  EXPECT_EQ(fake_.Requests("POST", Pools())[0].body, "{\"name\":\"us-pool\"}");
  EXPECT_TRUE(created.out.starts_with("Creating a GLB pool for service instance 'glb-e2e' ...\nOK\n"))
      << created.out;
  ASSERT_EQ(deleted.exit_status, 0) << deleted;
  EXPECT_EQ(deleted.out, "Deleting GLB pool 'p/1' for service instance 'glb-e2e' ...\nOK\n");
}

TEST_F(GlbE2E, AServiceErrorFollowsTheProgressLineWithoutOk) {
  // The fetch that precedes the update fails with 404, so the run ends without any OK line.
  fake_.On("GET", Pools("gone")).Respond(404, R"({"success":false,"errors":[{"code":1,"message":"no"}]})");

  ProcessResult r = Run({"glb-pool-update", "gone", "--enable-origin", "a"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.starts_with("FAILED\n")) << r.out;
  EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// An empty list shows the header row only; its JSON keeps the service's
// absent list (null) apart from an empty one ([]).
TEST_F(GlbE2E, EmptyListsKeepNullApartFromEmpty) {
  struct Case {
    std::vector<std::string> args;
    std::string path;
    std::string progress;
    std::string header;
  };
  const Case cases[] = {
      {{"glbs", "z1"},
       Glbs(),
       "Listing GLBs of domain 'z1' for service instance 'glb-e2e' ...\n",
       "ID   Name   Available Pools   TTL   Proxied   Enabled   \n"},
      {{"glb-pools"},
       Pools(),
       "Listing GLB pools for service instance 'glb-e2e' ...\n",
       "ID   Name   Enabled   Minimum Origins   Monitor   Healthy Status   Notification Email   \n"},
      {{"glb-monitors"},
       Monitors(),
       "Getting GLB monitors for service instance 'glb-e2e' ...\n",
       "ID   Type   Port   Timeout   Retries   Interval   \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // The first two runs, one for the table and one for JSON, get an empty list. The third run
    // gets a null result from the route set next.
    fake_.On("GET", c.path).Times(2).RespondJson(Answer(ordered_json::array()));
    fake_.On("GET", c.path).RespondJson({{"success", true}, {"result", nullptr}});
    auto json = c.args;
    json.insert(json.end(), {"--output", "JSON"});

    ProcessResult table = Run(c.args);
    ProcessResult empty = Run(json);
    ProcessResult absent = Run(json);

    ASSERT_EQ(table.exit_status, 0) << table;
    // Column widths come from the headers alone, so an empty table is just its header row with
    // narrower gaps.
    EXPECT_EQ(table.out, c.progress + "OK\n" + c.header);
    // An empty list prints as [] in JSON output, while a null result prints as null.
    EXPECT_EQ(empty.out, "[]\n") << empty;
    EXPECT_EQ(absent.out, "null\n") << absent;
  }
}

// A refused or misshapen answer fails the command after its progress line,
// without "OK" and without a table.
TEST_F(GlbE2E, FailedAnswersFailAfterTheProgressLine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string method, path;
    testsupport::Response answer;
    std::string out;
  };
  // Ids containing "/", "?" and "%" must reach the service as one encoded segment, matching the
  // paths built by the fixture.
  const Case cases[] = {
      {"refused in a successful status",
       {"glb-monitor-delete", "m/?%"},
       "DELETE",
       Monitors("m/?%"),
       testsupport::Response::Text(R"({"success":false,"errors":[{"code":9,"message":"nope"}]})", 200,
                                   "application/json"),
       "Deleting GLB monitor 'm/?%' for service instance 'glb-e2e' ...\nFAILED\n"
       "The service answered that the request failed:\n9: nope\n\n"},
      {"one record where a list belongs",
       {"glbs", "z/?%"},
       "GET",
       Glbs("z/?%"),
       testsupport::Response::Json(Answer({{"id", "lb1"}})),
       "Listing GLBs of domain 'z/?%' for service instance 'glb-e2e' ...\nFAILED\n"
       "json: cannot unmarshal object into field response.result of type array\n\n"},
      {"a list where one record belongs",
       {"glb-pool", "p%1"},
       "GET",
       Pools("p%1"),
       testsupport::Response::Json(Answer(ordered_json::array())),
       "Getting GLB pool 'p%1' for service instance 'glb-e2e' ...\nFAILED\n"
       "json: cannot unmarshal array into field response.result of type LoadBalancerPool\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.On(c.method, c.path).Respond(c.answer);

    ProcessResult r = Run(c.args);

    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace
