/*
 * Tests LogPull::VerifyAt at a fixed now, and the two time readers. The fixture replaces the
 * package's refusal texts with markers, so each case can tell which rule refused it. Passing cases
 * also check the start and end texts that remain, because VerifyAt fills in defaults and rewrites
 * RFC 3339 values as Unix seconds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plugin/commands/log/log.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n_testing.hpp"

namespace quarn::log {
namespace {

// Ten digits, so a value in nanoseconds beside it has nineteen, the length VerifyAt takes as
// nanoseconds.
constexpr std::int64_t kNow = 1700000000;

std::string S(std::int64_t v) {
  return std::to_string(v);
}
// Appending nine zeros multiplies by a billion as text, e.g. 1699997000 becomes
// 1699997000000000000.
std::string Nanos(std::int64_t seconds) {
  return S(seconds) + "000000000";
}

class LogPullVerify : public ::testing::Test {
 protected:
  LogPullVerify() {
    // Markers that tell the refusals apart.
    _TIME_FORMAT = "<format>";
    _END_RESTRICTION = "<end-age>";
    _START_RESTRICTION = "<start-age>";
    _END_LATER_THAN_START = "<end-later>";
    _END_START_DIFF_RESTRICTION = "<one-hour>";
  }

  // "" when the window passes, else the refusal's text.
  std::string Verify(const std::string& start, const std::string& end) {
    pull.start = start;
    pull.end = end;
    try {
      pull.VerifyAt(kNow);
      return "";
    } catch (const errors::InvalidUsageError& e) {
      return e.what();
    }
  }

  LogPull pull;
};

// Example traces: a start 3901 seconds back with the default end 300 back gives a 3601-second
// window, one over the hour. An end 4000 back falls before the default start 3900 back, so it is
// refused as not later.
TEST_F(LogPullVerify, WindowsAndTheirBoundaries) {
  struct Case {
    const char* name;
    std::string start, end;
    std::string refusal;  // a marker, or "" for a window that passes
    std::string wantStart, wantEnd;
  } cases[] = {
      {"defaults", "", "", "", S(kNow - 3900), S(kNow - 300)},
      {"start alone, an hour before the default end", S(kNow - 3900), "", "", S(kNow - 3900), S(kNow - 300)},
      {"start alone, a second earlier", S(kNow - 3901), "", "<one-hour>", "", ""},
      {"end alone, 300 seconds before now", "", S(kNow - 300), "", S(kNow - 3900), S(kNow - 300)},
      {"end 299 seconds before now", S(kNow - 1000), S(kNow - 299), "<end-age>", "", ""},
      {"end alone, before the default start", "", S(kNow - 4000), "<end-later>", "", ""},
      {"end equal to start", S(kNow - 1000), S(kNow - 1000), "<end-later>", "", ""},
      {"window of exactly an hour", S(kNow - 4000), S(kNow - 400), "", S(kNow - 4000), S(kNow - 400)},
      {"window of an hour and a second", S(kNow - 4001), S(kNow - 400), "<one-hour>", "", ""},
      {"start exactly 7 days back", S(kNow - 604800), S(kNow - 604800 + 3600), "", S(kNow - 604800),
       S(kNow - 604800 + 3600)},
      {"start a second more than 7 days back", S(kNow - 604801), S(kNow - 604801 + 3600), "<start-age>", "",
       ""},
      {"RFC 3339 values go as Unix seconds", "2023-11-14T20:30:00Z", "2023-11-14T21:00:00+00:00", "",
       "1699993800", "1699995600"},
      {"start in nanoseconds, end in seconds", Nanos(kNow - 3000) + "", S(kNow - 600), "", Nanos(kNow - 3000),
       S(kNow - 600)},
      {"nanoseconds: the limits scale too", Nanos(kNow - 700), S(kNow - 299) + "000000000", "<end-age>", "",
       ""},
      {"an unreadable start comes first", "yesterday", "tomorrow", "\"--start\"", "", ""},
      {"an unreadable end", S(kNow - 1000), "12:00", "\"--end\"", "", ""},
  };
  // Verify reuses the fixture's LogPull, and each case sets both start and end first, so no case
  // sees values left over from an earlier one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string refusal = Verify(c.start, c.end);
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(pull.start, c.wantStart);
      EXPECT_EQ(pull.end, c.wantEnd);
    } else {
      // Refusals are matched by substring, since the marker is embedded in the full message. The
      // unreadable cases look for the option name in quotes.
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
  }
}

// The second call has a start of twenty characters beside an end of ten, so nothing is scaled; end
// minus start overflows, which gives the one-hour refusal.
TEST_F(LogPullVerify, ArithmeticThatDoesNotFitIsRefusedNotWrapped) {
  // Ten digits beside nineteen: scaling 9999999999 to nanoseconds does not fit.
  EXPECT_NE(Verify("9999999999", "1000000000000000000").find("<format>"), std::string::npos);
  // end - start and now - start do not fit; wrapped, both would pass their checks.
  EXPECT_NE(Verify("-9223372036854775000", S(kNow - 400)).find("<one-hour>"), std::string::npos);
}

// With a ray id or the field list the check returns at once: no defaults are filled and "never" is
// not read.
TEST_F(LogPullVerify, RayIdAndFieldListSkipTheCheck) {
  pull.ray_id = "4a2b";
  EXPECT_EQ(Verify("never", ""), "");
  EXPECT_EQ(pull.start, "never");
  EXPECT_EQ(pull.end, "");
  pull.ray_id = "";
  pull.available_fields = true;
  EXPECT_EQ(Verify("", ""), "");
  EXPECT_EQ(pull.start, "");
}

TEST(LogPullTimes, UnixAndRfc3339Readers) {
  EXPECT_EQ(IsUnix("1700000000"), 1700000000);
  EXPECT_EQ(IsUnix("-5"), -5);
  EXPECT_EQ(IsUnix("+5"), 5);
  // 9223372036854775808 is one past the largest 64-bit value, so it must fail rather than wrap.
  for (const char* bad : {"", "+", "1.5", "1e9", " 1", "9223372036854775808", "+-1"})
    EXPECT_ANY_THROW(IsUnix(bad)) << bad;
  EXPECT_EQ(IsRFC3339("2018-05-20T10:00:00Z"), 1526810400);
  // The fraction is dropped and the +02:00 offset applied, so 12:00:00.5+02:00 gives the same
  // seconds as 10:00Z above.
  EXPECT_EQ(IsRFC3339("2018-05-20T12:00:00.5+02:00"), 1526810400);
  EXPECT_ANY_THROW(IsRFC3339("1526810400"));
}

}  // namespace
}  // namespace quarn::log
