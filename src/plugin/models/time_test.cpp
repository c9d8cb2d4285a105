/*
 * Tests Time in three ways. Each accepted text is parsed and compared with its String and RFC3339
 * forms. Each refused text must throw DecodeError. Unix results are compared with known epoch
 * seconds, with and without offsets.
 */
#include "plugin/models/time.hpp"

#include <gtest/gtest.h>

#include "plugin/models/json_fields.hpp"

namespace quarn::models {
namespace {

TEST(TimeTest, ShowsTheTimeInItsOwnZoneAndWritesItBack) {
  struct Case {
    const char* in;
    const char* shown;
    const char* json;
  };
  // The cases cover trimmed fractions, an all-zero fraction, truncation after nine digits, a leap
  // day, and negative and +00:00 offsets. In the last case, +00:00 comes back as "Z" in the RFC
  // 3339 form.
  const Case cases[] = {
      {"2018-11-02T09:41:26.353148Z", "2018-11-02 09:41:26.353148 +0000 UTC", "2018-11-02T09:41:26.353148Z"},
      {"2018-11-02T09:41:26Z", "2018-11-02 09:41:26 +0000 UTC", "2018-11-02T09:41:26Z"},
      {"2018-11-02T09:41:26.000Z", "2018-11-02 09:41:26 +0000 UTC", "2018-11-02T09:41:26Z"},
      {"2018-11-02T09:41:26.1234567891Z", "2018-11-02 09:41:26.123456789 +0000 UTC",
       "2018-11-02T09:41:26.123456789Z"},
      {"2020-02-29T23:00:00.50+05:30", "2020-02-29 23:00:00.5 +0530 +0530", "2020-02-29T23:00:00.5+05:30"},
      {"2020-02-29T23:00:00-08:00", "2020-02-29 23:00:00 -0800 -0800", "2020-02-29T23:00:00-08:00"},
      {"2020-02-29T23:00:00+00:00", "2020-02-29 23:00:00 +0000 +0000", "2020-02-29T23:00:00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto t = Time::Parse(c.in);
    EXPECT_EQ(t.String(), c.shown);
    EXPECT_EQ(t.RFC3339(), c.json);
  }
}

TEST(TimeTest, RefusesWhatIsNotAnRfc3339Time) {
  // Each text breaks one rule: a missing part, a space instead of T, a missing offset, an empty
  // fraction, 29 February 2019, an out-of-range field, an offset without a colon, trailing text,
  // or a one-digit month.
  for (const char* bad : {"", "2018-11-02", "2018-11-02 09:41:26Z", "2018-11-02T09:41:26",
                          "2018-11-02T09:41:26.Z", "2019-02-29T00:00:00Z", "2018-13-01T00:00:00Z",
                          "2018-11-02T24:00:00Z", "2018-11-02T09:60:00Z", "2018-11-02T09:41:60Z",
                          "2018-11-02T09:41:26+0530", "2018-11-02T09:41:26Zjunk", "2018-1-02T09:41:26Z"}) {
    EXPECT_THROW(Time::Parse(bad), DecodeError) << bad;
  }
}

}  // namespace
}  // namespace quarn::models

namespace quarn::models {
namespace {

TEST(TimeTest, UnixSecondsCountTheOffset) {
  EXPECT_EQ(Time::Parse("1970-01-01T00:00:00Z").Unix(), 0);
  // The .999 fraction is dropped, not rounded.
  EXPECT_EQ(Time::Parse("2018-05-20T10:00:00.999Z").Unix(), 1526810400);
  EXPECT_EQ(Time::Parse("2018-05-20T12:00:00+02:00").Unix(), 1526810400);
  // 23:59:59 at -00:30 is 00:29:59 UTC, which is 29*60+59 = 1799 seconds after the epoch.
  EXPECT_EQ(Time::Parse("1969-12-31T23:59:59-00:30").Unix(), 1799);
}

}  // namespace
}  // namespace quarn::models
