// The cache commands end to end: purges with and without confirmation, the
// caching settings read with every request in flight at once, the bodies of
// the changes, and reads and changes that fail.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "tests/e2e/settings_e2e.hpp"
#include "tests/support/arrival_latch.hpp"

namespace {

using testsupport::ProcessResult;
using testsupport::Response;
using testsupport::RunOptions;

// The prompt ends without a newline. The expected outputs follow it with whatever the run printed
// next: the echoed answer, or a newline and the EOF error.
const std::string kQuestion =
    "Are you sure you want to remove all of your cached data on all edge servers? [y/N]> ";

// Zone() and Setting() come from the base fixture. Purge and Settings build the purge and settings
// paths under the zone.
class CacheE2E : public settingse2e::ZoneE2ETest {
 protected:
  static std::string Purge(const std::string& kind) { return Zone("/purge_cache/" + kind); }
  static std::string Settings(const std::string& setting) { return Zone("/settings/" + setting); }

  // A successful purge answer. The success line shows this id where it names the domain, which is
  // why the outputs below read 'purge-7'.
  static nlohmann::ordered_json Purged(const std::string& id) {
    return {{"success", true}, {"errors", nlohmann::ordered_json::array()}, {"result", {{"id", id}}}};
  }

  // Answers the five reads, except `failing`, which gets `answer` (by
  // default a 500 naming the setting).
  void AnswerReads(const std::string& failing = "", std::optional<Response> answer = std::nullopt) {
    // These values give the labels the tests expect: aggressive shows as "Query string dependent",
    // 14400 as "4 hours", and always_online appears as Serve Stale Content.
    const std::pair<std::string, nlohmann::ordered_json> values[] = {
        {"cache_level", "aggressive"}, {"browser_cache_ttl", 14400},           {"development_mode", "off"},
        {"always_online", "on"},       {"sort_query_string_for_cache", "off"},
    };
    for (const auto& [setting, value] : values) {
      // With the default empty `failing`, no setting matches, so all five reads get good answers.
      if (setting == failing)
        fake_.On("GET", Settings(setting))
            .Respond(answer ? *answer : Response::Text(setting + " store down", 500));
      else
        fake_.On("GET", Settings(setting)).RespondJson(Setting(setting, value));
    }
  }
};

// answer is fed on stdin, and purged says whether a PUT should happen. The three cases make two
// PUTs, because the declined one must send nothing.
TEST_F(CacheE2E, PurgeAllAsksUnlessForced) {
  struct Case {
    std::vector<std::string> options;
    std::string answer;
    bool purged;
    std::string out;
  };
  const std::string done =
      "Removing cached data for DNS domain 'z1' ...\nOK\nCached files for DNS domain 'purge-7' were removed "
      "successfully.\n";
  const Case cases[] = {
      {{"--all"}, "n\n", false, kQuestion + "n\n"},
      {{"--all"}, "y\n", true, kQuestion + "y\n" + done},
      {{"--all", "--force"}, "", true, done},
  };
  for (const auto& c : cases) {
    // The PUT is expected only when the case purges. A declined run that sent one would raise the
    // count checked below.
    if (c.purged) fake_.On("PUT", Purge("purge_all")).RespondJson(Purged("purge-7"));
    std::vector<std::string> args{"cache-purge", "z1"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    ProcessResult r = Run(args, RunOptions().Stdin(c.answer));

    EXPECT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.out, c.out);
  }
  auto purges = fake_.Requests("PUT", Purge("purge_all"));
  ASSERT_EQ(purges.size(), 2u) << fake_.Describe();
  // A purge of everything sends an empty body.
  EXPECT_EQ(purges[0].body, "");
}

TEST_F(CacheE2E, PurgeAllInJsonAsksNothingAndPrintsTheAnswer) {
  fake_.On("PUT", Purge("purge_all")).RespondJson(Purged("purge-<8>"));

  ProcessResult r = Run({"cache-purge", "z1", "--all", "--output", "json"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, "{\n    \"id\": \"purge-\\u003c8\\u003e\"\n}\n");
}

TEST_F(CacheE2E, PurgeByFilesSendsThemInOrderWithoutAsking) {
  fake_.On("PUT", Purge("purge_by_urls")).RespondJson(Purged("z1"));

  // The two --file values keep their given order. The comma inside the second URL stays part of
  // that one file.
  ProcessResult r = Run({"cache-purge", "z1", "--file", "https://example.com/b.css", "--file",
                         "https://example.com/a.js?v=1,2"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(fake_.Requests().back().body,
            R"({"files":["https://example.com/b.css","https://example.com/a.js?v=1,2"]})");
  EXPECT_TRUE(r.out.starts_with("Removing cached data")) << r.out;
}

TEST_F(CacheE2E, PurgeOptionsAreCheckedBeforeAnyQuestion) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Five refusals: no mode given, both modes given, no domain id, an empty --file, and an empty
  // --file= after a valid one.
  const Case cases[] = {
      {{"cache-purge", "z1"},
       "FAILED\nIncorrect Usage. Flag missing. Either '--all' or '--file' should be given.\n\n"},
      // Refused before the question and the progress line, so no one confirms a purge that cannot run.
      {{"cache-purge", "z1", "--all", "--file", "https://example.com/a.js"},
       "FAILED\nIncorrect Usage. Can not set '--all' and '--file' together.\n\n"},
      {{"cache-purge", "--all"}, "FAILED\nIncorrect Usage. 'DNS_DOMAIN_ID' is required.\n\n"},
      // An empty value, as an unset variable in a script gives, names no file.
      {{"cache-purge", "z1", "--file", ""},
       "FAILED\nIncorrect Usage. The value \"\" is not valid for \"--file\". It takes the full path of a "
       "file "
       "to purge.\n\n"},
      {{"cache-purge", "z1", "--file", "https://example.com/a.js", "--file="},
       "FAILED\nIncorrect Usage. The value \"\" is not valid for \"--file\". It takes the full path of a "
       "file "
       "to purge.\n\n"},
  };
  for (const auto& c : cases) {
    // "y" is supplied on stdin, so any question asked would be answered. The expected outputs
    // contain no question, which shows these checks come before it.
    ProcessResult r = Run(c.args, RunOptions().Stdin("y\n"));
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, c.out);
  }
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(CacheE2E, PurgeQuestionWithoutAnAnswerEndsTheRun) {
  // With no stdin, the question reads EOF, the run exits with status 1, and no purge request is
  // sent.
  ProcessResult r = Run({"cache-purge", "z1", "--all"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(r.out, kQuestion + "\nCould not read from input: EOF\n");
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(CacheE2E, SettingsReadHasTheFiveRequestsInFlightAtOnce) {
  // Each handler waits until all five reads have arrived. If ArriveAndWait returns false, the
  // reads were not all in flight together and the test fails.
  auto latch = std::make_shared<testsupport::ArrivalLatch>(5);
  const std::pair<std::string, nlohmann::ordered_json> values[] = {
      {"cache_level", "simplified"},
      {"browser_cache_ttl", 0},
      {"development_mode", "on"},
      {"always_online", "off"},
      {"sort_query_string_for_cache", "on"},
  };
  for (const auto& [setting, value] : values)
    fake_.On("GET", Settings(setting))
        .RespondWith([this, latch, setting = setting, value = value](const auto&) {
          if (!latch->ArriveAndWait()) fake_.Fail(setting + " was answered before all requests arrived");
          return Response::Json(Setting(setting, value));
        });

  ProcessResult r = Run({"cache-settings", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(latch->arrived(), 5);
  // The rows come in a fixed order that differs from the request order. The value 0 is labelled
  // "respect existing header" and simplified is labelled "Query string independent". The first
  // line holds only spaces.
  EXPECT_EQ(r.out,
            "Retrieving cache settings for DNS domain 'z1' ...\n"
            "OK\n"
            "                         \n"
            "Browser Expiration    respect existing header   \n"
            "Caching Level         Query string independent   \n"
            "Development Mode      On   \n"
            "Serve Stale Content   Off   \n"
            "Query String Sort     On   \n");
}

// A value the program has no label for (a newer caching level, a browser
// expiration off the list) is shown as the service sent it.
TEST_F(CacheE2E, SettingsWithoutALabelAreShownAsTheServiceSentThem) {
  // Values without a label are printed exactly as the service sent them, while the on/off settings
  // still get On and Off.
  const std::pair<std::string, nlohmann::ordered_json> values[] = {
      {"cache_level", "custom"},
      {"browser_cache_ttl", 45},
      {"development_mode", "paused"},
      {"always_online", "on"},
      {"sort_query_string_for_cache", "off"},
  };
  for (const auto& [setting, value] : values)
    fake_.On("GET", Settings(setting)).RespondJson(Setting(setting, value));

  ProcessResult r = Run({"cache-settings", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "Retrieving cache settings for DNS domain 'z1' ...\n"
            "OK\n"
            "                         \n"
            "Browser Expiration    45   \n"
            "Caching Level         custom   \n"
            "Development Mode      paused   \n"
            "Serve Stale Content   On   \n"
            "Query String Sort     Off   \n");
}

TEST_F(CacheE2E, SettingsReadInJson) {
  AnswerReads();

  ProcessResult r = Run({"cache-settings", "z1", "--output", "JSON"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // The JSON renames always_online to serve_stale_content and sort_query_string_for_cache to
  // query_string_sort, and keeps browser_cache_ttl as a number.
  EXPECT_EQ(r.out,
            "{\n"
            "    \"cache_level\": \"aggressive\",\n"
            "    \"browser_cache_ttl\": 14400,\n"
            "    \"development_mode\": \"off\",\n"
            "    \"serve_stale_content\": \"on\",\n"
            "    \"query_string_sort\": \"off\"\n"
            "}\n");
}

TEST_F(CacheE2E, AFailedReadIsNamedAndNothingStandsInForIt) {
  // The error line appears right after the progress line, the failed setting gets no row at all,
  // and FAILED with the list of unread settings comes last.
  AnswerReads("browser_cache_ttl");

  ProcessResult r = Run({"cache-settings", "z1"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(
      r.out,
      "Retrieving cache settings for DNS domain 'z1' ...\n"
      "browser_cache_ttl: Error response from server. Status code: 500; message: browser_cache_ttl store "
      "down\n"
      "                         \n"
      "Caching Level         Query string dependent   \n"
      "Development Mode      Off   \n"
      "Serve Stale Content   On   \n"
      "Query String Sort     Off   \n"
      "FAILED\n"
      "These caching settings could not be read: browser_cache_ttl.\n\n");
}

TEST_F(CacheE2E, AFailedReadInJsonKeepsStandardOutputForWhatWasRead) {
  AnswerReads("always_online");

  ProcessResult r = Run({"cache-settings", "z1", "--output", "json"});

  EXPECT_EQ(r.exit_status, 1) << r;
  // Standard output still parses as JSON and holds the four settings that were read. The error
  // goes to standard error under the shown name serve_stale_content, not always_online.
  auto json = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(json, (nlohmann::ordered_json{{"cache_level", "aggressive"},
                                          {"browser_cache_ttl", 14400},
                                          {"development_mode", "off"},
                                          {"query_string_sort", "off"}}));
  EXPECT_TRUE(r.err.starts_with("serve_stale_content: Error response from server. Status code: 500"))
      << r.err;
}

TEST_F(CacheE2E, TheServicesControlCharactersAreEscapedOnTheErrorStreamToo) {
  // A title change and a bell, then a screen clear.
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J";
  const std::string escaped = "\\x1b]0;owned\\a\\x1b[2J";

  // The hostile text is the body of a 500 answer to the cache_level read.
  AnswerReads("cache_level", Response::Text(hostile, 500));
  ProcessResult read = Run({"cache-settings", "z1", "--output", "json"});
  // The update also reads all five settings first, so fresh read answers are registered before it
  // runs.
  AnswerReads();
  fake_.On("PATCH", Settings("development_mode")).Respond(500, hostile);
  ProcessResult update = Run({"cache-settings-update", "z1", "--development-mode", "on", "--output", "json"});

  EXPECT_EQ(read.exit_status, 1) << read;
  // The read path and the change path must escape the service's text identically on standard
  // error.
  EXPECT_EQ(read.err,
            "cache_level: Error response from server. Status code: 500; message: " + escaped + "\n");
  EXPECT_EQ(update.exit_status, 1) << update;
  EXPECT_EQ(update.err,
            "development_mode: Error response from server. Status code: 500; message: " + escaped + "\n");
}

TEST_F(CacheE2E, AnAnswerWithoutAValueFailsItsSettingInsteadOfShowingOne) {
  struct Case {
    const char* name;
    std::string setting;
    nlohmann::ordered_json answer;
  };
  // A null result, a result with no value, and an empty value string each count as no value. Only
  // that setting fails, and the other four are still printed.
  const Case cases[] = {
      {"no result", "cache_level", {{"success", true}, {"result", nullptr}}},
      {"a result without its value", "development_mode", {{"success", true}, {"result", {{"id", "x"}}}}},
      {"an empty value", "cache_level", {{"success", true}, {"result", {{"value", ""}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnswerReads(c.setting, Response::Json(c.answer));

    ProcessResult r = Run({"cache-settings", "z1", "--output", "json"});

    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_FALSE(nlohmann::ordered_json::parse(r.out).contains(c.setting)) << r.out;
    EXPECT_TRUE(r.err.starts_with(c.setting + ": The service answered an unexpected value for '" + c.setting))
        << r.err;
  }

  // A change answered without the new value is not shown as made.
  AnswerReads();
  // The change is answered without a value, so its setting is left out of the output and standard
  // error prints the value as null.
  fake_.On("PATCH", Settings("browser_cache_ttl"))
      .RespondJson({{"success", true}, {"result", {{"id", "x"}}}});
  ProcessResult update =
      Run({"cache-settings-update", "z1", "--browser-expiration", "1h", "--output", "json"});
  EXPECT_EQ(update.exit_status, 1) << update;
  EXPECT_FALSE(nlohmann::ordered_json::parse(update.out).contains("browser_cache_ttl")) << update.out;
  EXPECT_EQ(update.err,
            "browser_cache_ttl: The service answered an unexpected value for 'browser_cache_ttl': null\n");
}

TEST_F(CacheE2E, UpdateSendsEachSettingAsTheServiceTakesIt) {
  struct Case {
    std::string option, value, setting, body;
    nlohmann::ordered_json answer;
  };
  // Option words map to what the service takes: no-query-string becomes basic, 1y becomes 31536000
  // seconds, respect-existing-header becomes 0, and serve-stale-content writes always_online.
  const Case cases[] = {
      {"--caching-level", "no-query-string", "cache_level", R"({"value":"basic"})", "basic"},
      {"--browser-expiration", "1y", "browser_cache_ttl", R"({"value":31536000})", 31536000},
      {"--browser-expiration", "respect-existing-header", "browser_cache_ttl", R"({"value":0})", 0},
      {"--development-mode", "on", "development_mode", R"({"value":"on"})", "on"},
      {"--serve-stale-content", "off", "always_online", R"({"value":"off"})", "off"},
      {"--query-string-sort", "on", "sort_query_string_for_cache", R"({"value":"on"})", "on"},
  };
  for (const auto& c : cases) {
    AnswerReads();
    fake_.On("PATCH", Settings(c.setting)).RespondJson(Setting(c.setting, c.answer));
    const std::size_t before = fake_.Requests().size();

    ProcessResult r = Run({"cache-settings-update", "z1", c.option, c.value, "--output", "json"});

    ASSERT_EQ(r.exit_status, 0) << r;
    auto requests = fake_.Requests();
    // Each run makes exactly six requests: the five reads and then one PATCH.
    ASSERT_EQ(requests.size(), before + 6) << fake_.Describe();
    EXPECT_EQ(requests.back().method, "PATCH");
    EXPECT_EQ(requests.back().path, Settings(c.setting));
    EXPECT_EQ(requests.back().body, c.body) << c.option << " " << c.value;
    auto shown = nlohmann::ordered_json::parse(r.out);
    // The output shows all five settings, the changed one among them.
    EXPECT_EQ(shown.size(), 5u) << r.out;
    fake_.Verify();
  }
}

TEST_F(CacheE2E, UpdateSendsTheGivenChangesAtOnceAfterTheReads) {
  AnswerReads();
  // Both PATCH handlers wait for each other, so the two changes must be in flight at the same
  // time.
  auto latch = std::make_shared<testsupport::ArrivalLatch>(2);
  for (const auto& [setting, value] : std::vector<std::pair<std::string, std::string>>{
           {"development_mode", "on"}, {"sort_query_string_for_cache", "on"}})
    fake_.On("PATCH", Settings(setting))
        .RespondWith([this, latch, setting = setting, value = value](const auto&) {
          if (!latch->ArriveAndWait()) fake_.Fail(setting + " was answered before both changes arrived");
          return Response::Json(Setting(setting, value));
        });

  ProcessResult r =
      Run({"cache-settings-update", "z1", "--development-mode", "on", "--query-string-sort", "on"});

  ASSERT_EQ(r.exit_status, 0) << r;
  auto requests = fake_.Requests();
  // The first five requests are all GETs, so no change starts until every read has been made.
  ASSERT_EQ(requests.size(), 7u) << fake_.Describe();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(requests[i].method, "GET") << fake_.Describe();
  EXPECT_EQ(r.out,
            "Updating cache settings for DNS domain 'z1' ...\n"
            "OK\n"
            "                         \n"
            "Browser Expiration    4 hours   \n"
            "Caching Level         Query string dependent   \n"
            "Development Mode      On   \n"
            "Serve Stale Content   On   \n"
            "Query String Sort     On   \n");
}

TEST_F(CacheE2E, AFailedChangeIsNeverShownAsTheNewValue) {
  AnswerReads();
  fake_.On("PATCH", Settings("development_mode")).Respond(500, "refused");
  fake_.On("PATCH", Settings("cache_level")).RespondJson(Setting("cache_level", "basic"));

  ProcessResult r =
      Run({"cache-settings-update", "z1", "--development-mode", "on", "--caching-level", "no-query-string"});

  EXPECT_EQ(r.exit_status, 1) << r;
  // The failed development_mode change has no row, neither old nor new. The successful cache_level
  // change shows its new label, "No query string".
  EXPECT_EQ(r.out,
            "Updating cache settings for DNS domain 'z1' ...\n"
            "development_mode: Error response from server. Status code: 500; message: refused\n"
            "                         \n"
            "Browser Expiration    4 hours   \n"
            "Caching Level         No query string   \n"
            "Serve Stale Content   On   \n"
            "Query String Sort     Off   \n"
            "FAILED\n"
            "These caching settings could not be changed: development_mode.\n\n");
}

TEST_F(CacheE2E, UpdateChecksEveryInputBeforeAnyRequest) {
  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  // Refused inputs: no setting given, a wrongly cased "On", a duration off the list, and the
  // service's own word "basic" used as an option value. In the last case a valid
  // --query-string-sort does not prevent the refusal.
  const Case cases[] = {
      {{}, "At least one caching setting shloud be given."},
      {{"--development-mode", "On"}, R"(Valid values for "development-mode" are "on", "off".)"},
      {{"--browser-expiration", "2d"},
       R"(Valid values for "browser-expiration" are "respect-existing-header", "30M", "1h", "2h", "4h", "8h", )"
       R"("16h", "1d", "3d", "8d", "16d", "1m", "6m", "1y".)"},
      {{"--query-string-sort", "on", "--caching-level", "basic"},
       R"(Valid values for "caching-level" are "no-query-string", "query-string-independent", )"
       R"("query-string-dependent".)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"cache-settings-update", "z1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ProcessResult r = Run(args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\nIncorrect Usage. " + c.message + "\n\n");
  }
  // Checked after all the cases, so no refused input may have sent even one read.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

}  // namespace
