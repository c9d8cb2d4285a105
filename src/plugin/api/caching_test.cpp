/*
 * Tests the caching client against a fake service. It covers which path and body a purge uses,
 * that the five settings are read concurrently, how failed or wrongly typed values are named and
 * left empty, TTL truncation, and how an update lays its changes over the read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"
#include "plugin/errors/errors.hpp"
#include "tests/support/arrival_latch.hpp"

namespace quarn::api::caching_test {
namespace {

using testing::kCRN;
// The zone ID z1 has nothing to encode, so the expected paths here are plain.
const std::string kZone = std::string("/v1/") + kCRN + "/zones/z1";
const std::string kSettings = kZone + "/settings/";

// A successful zone-setting answer with the given id and value. The value keeps its JSON kind, so
// tests can send strings, numbers, floats or booleans.
nlohmann::ordered_json Setting(const std::string& id, const nlohmann::ordered_json& value) {
  return {{"success", true},
          {"errors", nlohmann::ordered_json::array()},
          {"messages", nlohmann::ordered_json::array()},
          {"result", {{"id", id}, {"value", value}, {"editable", true}}}};
}

// The five zone settings with values as the service answers them.
void AnswerReads(testsupport::FakeService& fake, const std::string& skip = "") {
  // skip names one setting left unregistered, so a test can register a failing or odd answer for
  // it instead.
  const std::pair<std::string, nlohmann::ordered_json> answers[] = {
      {"cache_level", "aggressive"}, {"browser_cache_ttl", 14400},           {"development_mode", "off"},
      {"always_online", "on"},       {"sort_query_string_for_cache", "off"},
  };
  for (const auto& [setting, value] : answers)
    if (setting != skip) fake.On("GET", kSettings + setting).RespondJson(Setting(setting, value));
}

class CachingTest : public testing::ClientFixture {};

TEST_F(CachingTest, PurgeChoosesItsPathAndBody) {
  fake.On("PUT", kZone + "/purge_cache/purge_all")
      .RespondJson({{"success", true}, {"result", {{"id", "z1"}}}});
  fake.On("PUT", kZone + "/purge_cache/purge_by_urls")
      .RespondJson({{"success", true}, {"result", {{"id", "z1"}}}});

  EXPECT_EQ(Client().CachingPurge(kCRN, "z1", {}, true).Result.Id, "z1");
  // purge_all sends an empty body.
  EXPECT_EQ(fake.Requests().back().body, "");
  Client().CachingPurge(kCRN, "z1", {"https://example.com/b.css", "https://example.com/a.js"}, false);
  // The files keep the order given, b.css before a.js, rather than being sorted.
  EXPECT_EQ(fake.Requests().back().body,
            R"({"files":["https://example.com/b.css","https://example.com/a.js"]})");
}

TEST_F(CachingTest, PurgeOfAllTogetherWithFilesSendsNothing) {
  EXPECT_THROW(Client().CachingPurge(kCRN, "z1", {"https://example.com/a.js"}, true),
               errors::InvalidUsageError);
  // The usage error is raised before any request reaches the fake.
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(CachingTest, ReadSendsTheFiveRequestsAtOnce) {
  // Each answer waits until all five requests have arrived.
  auto latch = std::make_shared<testsupport::ArrivalLatch>(5);
  for (const auto& [setting, value] :
       std::vector<std::pair<std::string, nlohmann::ordered_json>>{{"cache_level", "basic"},
                                                                   {"browser_cache_ttl", 0},
                                                                   {"development_mode", "on"},
                                                                   {"always_online", "off"},
                                                                   {"sort_query_string_for_cache", "on"}})
    fake.On("GET", kSettings + setting)
        .RespondWith([this, latch, setting = setting, value = value](const auto&) {
          // ArriveAndWait returning false means this answer could not wait for all five requests,
          // so they were not all in flight together and the test fails.
          if (!latch->ArriveAndWait()) fake.Fail(setting + " was answered before all requests arrived");
          return testsupport::Response::Json(Setting(setting, value));
        });

  auto read = Client().CachingSettingsGet(kCRN, "z1");

  EXPECT_TRUE(read.ReadFailures.empty());
  EXPECT_EQ(read.Settings.CachingLevel, "basic");
  // A TTL of 0 counts as a value read, distinct from an unset optional.
  EXPECT_EQ(read.Settings.BrowserExpiration, 0);
  EXPECT_EQ(read.Settings.DevelopmentMode, "on");
  EXPECT_EQ(read.Settings.ServeStaleContent, "off");
  EXPECT_EQ(read.Settings.QueryStringSort, "on");
}

TEST_F(CachingTest, AFailedOrUnreadableSettingIsNamedAndLeftEmpty) {
  AnswerReads(fake, "browser_cache_ttl");
  // A 500 on one setting fails only that setting, and the answer's text is carried into the
  // failure's Error.
  fake.On("GET", kSettings + "browser_cache_ttl").Respond(500, "ttl store down");
  auto read = Client().CachingSettingsGet(kCRN, "z1");
  EXPECT_FALSE(read.Settings.BrowserExpiration.has_value());
  EXPECT_EQ(read.Settings.CachingLevel, "aggressive");
  ASSERT_EQ(read.ReadFailures.size(), 1u);
  EXPECT_EQ(read.ReadFailures[0].Setting, "browser_cache_ttl");
  EXPECT_NE(read.ReadFailures[0].Error.find("ttl store down"), std::string::npos);

  // A value of the wrong kind is no value.
  AnswerReads(fake, "always_online");
  // A boolean where a string is expected fails through Text. The failure is named
  // serve_stale_content, not always_online.
  fake.On("GET", kSettings + "always_online").RespondJson(Setting("always_online", true));
  read = Client().CachingSettingsGet(kCRN, "z1");
  // The failed setting stays at the empty string.
  EXPECT_EQ(read.Settings.ServeStaleContent, "");
  ASSERT_EQ(read.ReadFailures.size(), 1u);
  EXPECT_EQ(read.ReadFailures[0].Setting, "serve_stale_content");
}

TEST_F(CachingTest, TTLIsTruncatedTowardZero) {
  fake.On("GET", kSettings + "browser_cache_ttl").RespondJson(Setting("browser_cache_ttl", 3600.9));
  // 3600.9 is truncated to 3600, not rounded to 3601.
  EXPECT_EQ(Client().browserCachingTTLGet(kCRN, "z1"), 3600);
}

TEST_F(CachingTest, UpdateWritesOnlyTheGivenSettingsOverWhatWasRead) {
  AnswerReads(fake);
  fake.On("PATCH", kSettings + "cache_level").RespondJson(Setting("cache_level", "simplified"));
  fake.On("PATCH", kSettings + "browser_cache_ttl").RespondJson(Setting("browser_cache_ttl", 28800));

  models::CachingSettings input;
  input.CachingLevel = "query-string-independent";
  input.BrowserExpirationInput = "8h";
  auto updated = Client().CachingSettingsUpdate(kCRN, "z1", input);

  // Words are translated before sending: query-string-independent goes out as simplified, and 8h
  // goes out as 28800.
  EXPECT_EQ(fake.Requests("PATCH", kSettings + "cache_level")[0].body, R"({"value":"simplified"})");
  EXPECT_EQ(fake.Requests("PATCH", kSettings + "browser_cache_ttl")[0].body, R"({"value":28800})");
  // Seven requests: five GETs for the read and one PATCH for each of the two given settings, so no
  // other setting is written.
  EXPECT_EQ(fake.Requests().size(), 7u);
  // Changed settings show the PATCH answers, and the untouched development mode keeps the off it
  // was read as.
  EXPECT_EQ(updated.Settings.CachingLevel, "simplified");
  EXPECT_EQ(updated.Settings.BrowserExpiration, 28800);
  EXPECT_EQ(updated.Settings.DevelopmentMode, "off");
  EXPECT_TRUE(updated.ReadFailures.empty());
  EXPECT_TRUE(updated.WriteFailures.empty());
}

TEST_F(CachingTest, AFailedChangeLeavesNoValueAndAChangedSettingNeedsNoRead) {
  // The cache level cannot be read but is changed; the development mode is
  // read but its change fails.
  AnswerReads(fake, "cache_level");
  // Reading cache_level fails with 503, but because it is also changed, its read failure is
  // dropped and the changed value stands.
  fake.On("GET", kSettings + "cache_level").Respond(503, "busy");
  fake.On("PATCH", kSettings + "cache_level").RespondJson(Setting("cache_level", "basic"));
  fake.On("PATCH", kSettings + "development_mode").Respond(500, "refused");

  models::CachingSettings input;
  input.CachingLevel = "no-query-string";
  input.DevelopmentMode = "on";
  auto updated = Client().CachingSettingsUpdate(kCRN, "z1", input);

  EXPECT_EQ(updated.Settings.CachingLevel, "basic");
  // The failed change clears development_mode, even though its read gave off.
  EXPECT_EQ(updated.Settings.DevelopmentMode, "");
  EXPECT_TRUE(updated.ReadFailures.empty());
  ASSERT_EQ(updated.WriteFailures.size(), 1u);
  EXPECT_EQ(updated.WriteFailures[0].Setting, "development_mode");
}

}  // namespace
}  // namespace quarn::api::caching_test
