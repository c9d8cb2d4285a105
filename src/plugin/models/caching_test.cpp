/*
 * Tests CachingSettings: the order and text of Verify's errors, the conversion of the expiration
 * word to seconds, which rows Show prints, which fields reach JSON, and the decoding of the legacy
 * envelopes for single settings.
 */
#include "plugin/models/caching.hpp"

#include <gtest/gtest.h>

#include "plugin/errors/errors.hpp"
#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

TEST(CachingSettingsTest, VerifyReturnsTheFirstBrokenRule) {
  struct Case {
    std::string level, expiration, development, stale, sort;
    const char* error;  // "" when accepted
  };
  // Fills the "%s" in expected messages, so the long caching-level list is written once.
  const std::string levels = R"("no-query-string", "query-string-independent", "query-string-dependent")";
  const Case cases[] = {
      {"", "", "", "", "", "At least one caching setting shloud be given."},
      {"query-string-dependent", "", "", "", "", ""},
      {"aggressive", "", "", "", "", "Valid values for \"caching-level\" are %s."},
      {"", "respect-existing-header", "off", "", "", ""},
      {"", "", "On", "", "", R"(Valid values for "development-mode" are "on", "off".)"},
      {"", "", "", "yes", "", R"(Valid values for "serve-stale-content" are "on", "off".)"},
      {"", "", "", "", "OFF", R"(Valid values for "query-string-sort" are "on", "off".)"},
      // The caching level is checked before the switches.
      {"basic", "", "x", "", "", "Valid values for \"caching-level\" are %s."},
  };
  // With colors off, the messages hold no color codes and compare as plain text.
  testsupport::ScopedColors colors(false);
  for (const auto& c : cases) {
    CachingSettings s;
    s.CachingLevel = c.level;
    s.BrowserExpirationInput = c.expiration;
    s.DevelopmentMode = c.development;
    s.ServeStaleContent = c.stale;
    s.QueryStringSort = c.sort;
    std::string want = c.error;
    // Replaces the "%s" placeholder with the levels list. An empty want means Verify must accept
    // the input.
    if (auto at = want.find("%s"); at != std::string::npos) want.replace(at, 2, levels);
    if (want.empty()) {
      EXPECT_NO_THROW(s.Verify()) << c.level << c.expiration;
    } else {
      // An error of another type escapes and fails the test, and no error at all is reported by
      // ADD_FAILURE.
      try {
        s.Verify();
        ADD_FAILURE() << "accepted, want " << want;
      } catch (const errors::InvalidUsageError& e) {
        EXPECT_EQ(e.Message(), want);
      }
    }
  }
}

TEST(CachingSettingsTest, VerifyTurnsTheExpirationWordIntoSeconds) {
  testsupport::ScopedColors colors(false);
  // Only the input word is set; Verify must fill BrowserExpiration, here 1 × 3600.
  CachingSettings hour{.BrowserExpirationInput = "1h"};
  hour.Verify();
  EXPECT_EQ(hour.BrowserExpiration, 3600);

  // "2d" is not a word, since only 1d, 3d, 8d and 16d exist among the day values, so the full list
  // in help order must come back.
  CachingSettings unknown{.BrowserExpirationInput = "2d"};
  try {
    unknown.Verify();
    ADD_FAILURE() << "2d accepted";
  } catch (const errors::InvalidUsageError& e) {
    EXPECT_EQ(
        e.Message(),
        R"(Valid values for "browser-expiration" are "respect-existing-header", "30M", "1h", "2h", "4h", )"
        R"("8h", "16h", "1d", "3d", "8d", "16d", "1m", "6m", "1y".)");
  }
  // Verify stores 0 before throwing, so the TTL ends at 0 rather than absent.
  EXPECT_EQ(unknown.BrowserExpiration, 0);
}

TEST(CachingSettingsTest, ShowsOnlyTheSettingsThatWereRead) {
  // A TTL of 0 must still show its row, because Show tests presence. Every word must be translated
  // to its display label.
  CachingSettings all{.CachingLevel = "aggressive",
                      .BrowserExpiration = 0,
                      .DevelopmentMode = "off",
                      .ServeStaleContent = "on",
                      .QueryStringSort = "off"};
  EXPECT_EQ(Shown(all),
            "                         \n"
            "Browser Expiration    respect existing header   \n"
            "Caching Level         Query string dependent   \n"
            "Development Mode      Off   \n"
            "Serve Stale Content   On   \n"
            "Query String Sort     Off   \n");

  // The TTL and the query-string sort could not be read; a cache level the
  // table has no label for is a value read, shown as the service sent it.
  CachingSettings partial{.CachingLevel = "turbo", .DevelopmentMode = "on", .ServeStaleContent = "off"};
  // Only the three settings that are set give rows. The absent TTL and the empty query-string sort
  // are skipped.
  EXPECT_EQ(Shown(partial),
            "                         \n"
            "Caching Level         turbo   \n"
            "Development Mode      On   \n"
            "Serve Stale Content   Off   \n");
}

TEST(CachingSettingsTest, JsonHoldsEveryValueReadAndNothingElse) {
  // The input word "1h" never reaches JSON. A present TTL of 0 is written, and empty texts are
  // left out.
  CachingSettings read{.CachingLevel = "basic", .BrowserExpiration = 0, .BrowserExpirationInput = "1h"};
  EXPECT_EQ(PrintedJSON(read), "{\n    \"cache_level\": \"basic\",\n    \"browser_cache_ttl\": 0\n}");
  EXPECT_EQ(PrintedJSON(CachingSettings{.DevelopmentMode = "on"}), "{\n    \"development_mode\": \"on\"\n}");
}

TEST(CachingSettingsTest, LegacyEnvelopesTakeTextsAndEntries) {
  auto ok = Decode<CachingLevelResponse>(
      R"({"success":true,"errors":[],"messages":["done"],"result":{"id":"cache_level","value":"basic"}})");
  EXPECT_EQ(ok.Result.Value, "basic");
  // Errors that arrive as objects are kept as their message texts only.
  auto refused = Decode<DevelopmentModeResponse>(R"({"success":false,"errors":[{"code":1,"message":"x"}]})");
  EXPECT_EQ(refused.Errors, (std::vector<std::string>{"x"}));
  // An envelope without success or errors still decodes its numeric value.
  auto ttl = Decode<BroswerCachingTTLResponse>(R"({"result":{"id":"browser_cache_ttl","value":14400}})");
  EXPECT_EQ(ttl.Result.Value, 14400);
}

}  // namespace
}  // namespace quarn::models
