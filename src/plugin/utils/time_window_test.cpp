#include "plugin/utils/time_window.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "tests/support/scoped_env.hpp"

namespace quarn::utils {
namespace {

using namespace std::chrono_literals;

// Central European time of 2024: UTC+1, UTC+2 from 31 March 01:00 UTC (the
// wall clock jumps from 02:00 to 03:00) until 27 October 01:00 UTC (03:00
// back to 02:00).
class Cet2024 final : public TimeZone {
 public:
  std::int64_t OffsetAt(std::int64_t t) const override {
    static const std::int64_t spring = SecondsFromCivil({2024, 3, 31, 1, 0, 0});
    static const std::int64_t autumn = SecondsFromCivil({2024, 10, 27, 1, 0, 0});
    return t >= spring && t < autumn ? 7200 : 3600;
  }
};

TimePoint Utc(CivilTime t, std::chrono::nanoseconds fraction = 0ns) {
  return TimePoint(std::chrono::seconds(SecondsFromCivil(t))) + fraction;
}

TEST(TimeWindow, CivilFieldsOutOfRangeCarryLikeCalendarConstruction) {
  struct Case {
    CivilTime given, want;
  } cases[] = {
      {{2023, 2, 31, 0, 0, 0}, {2023, 3, 3, 0, 0, 0}},
      {{2024, 2, 31, 0, 0, 0}, {2024, 3, 2, 0, 0, 0}},
      {{2024, 0, 15, 0, 0, 0}, {2023, 12, 15, 0, 0, 0}},
      {{2024, -1, 15, 0, 0, 0}, {2023, 11, 15, 0, 0, 0}},
      {{2024, 3, 0, 0, 0, 0}, {2024, 2, 29, 0, 0, 0}},
      {{2024, 1, 1, -3, 0, 0}, {2023, 12, 31, 21, 0, 0}},
      {{1969, 12, 31, 23, 59, 59}, {1969, 12, 31, 23, 59, 59}},
  };
  for (const auto& c : cases) EXPECT_EQ(CivilFromSeconds(SecondsFromCivil(c.given)), c.want);
  EXPECT_EQ(SecondsFromCivil({1970, 1, 1, 0, 0, 0}), 0);
  EXPECT_EQ(SecondsFromCivil({2000, 3, 1, 0, 0, 0}), 951868800);
}

TEST(TimeWindow, EachSpanAcrossADaylightSavingChange) {
  const Cet2024 cet;
  // 31 March 2024, 05:00:00.25 CEST: the clock went forward three hours ago.
  const TimePoint now = Utc({2024, 3, 31, 3, 0, 0}, 250ms);
  struct Case {
    const char* name;
    Span span;
    std::string wantStart;
    std::int64_t wantMinutes;
  } cases[] = {
      // Hours are plain durations: six real hours, though the wall clock moved seven.
      {"6h", {6, Span::kHour}, "2024-03-30T21:00:00Z", -360},
      {"12h", {12, Span::kHour}, "2024-03-30T15:00:00Z", -720},
      // Days keep the wall-clock time: 05:00 CET the day before, 23 hours back.
      {"1d", {1, Span::kDay}, "2024-03-30T04:00:00Z", -1380},
      {"1w", {7, Span::kDay}, "2024-03-24T04:00:00Z", -10020},
      // 31 February 2024 is 2 March.
      {"1m", {1, Span::kMonth}, "2024-03-02T04:00:00Z", -41700},
      {"2m", {2, Span::kMonth}, "2024-01-31T04:00:00Z", -86340},
      {"3m", {3, Span::kMonth}, "2023-12-31T04:00:00Z", -130980},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimePoint start = Before(now, c.span, cet);
    EXPECT_EQ(UTCSeconds(start), c.wantStart);
    EXPECT_EQ(start - std::chrono::floor<std::chrono::seconds>(start), 250ms);
    EXPECT_EQ(MinutesBetween(now, start), c.wantMinutes);
  }
}

TEST(TimeWindow, SkippedAndRepeatedWallTimes) {
  const Cet2024 cet;
  // 1 April 02:30 CEST; 31 March 02:30 never showed: read as 03:30 CEST.
  EXPECT_EQ(UTCSeconds(Before(Utc({2024, 4, 1, 0, 30, 0}), {1, Span::kDay}, cet)), "2024-03-31T01:30:00Z");
  // 28 October 02:30 CET; 27 October 02:30 showed twice: the earlier, CEST.
  EXPECT_EQ(UTCSeconds(Before(Utc({2024, 10, 28, 1, 30, 0}), {1, Span::kDay}, cet)), "2024-10-27T00:30:00Z");
}

TEST(TimeWindow, MonthsFollowTheCalendar) {
  const Cet2024 cet;
  struct Case {
    CivilTime nowUtc;
    Span span;
    std::string want;
  } cases[] = {
      // 15 December back to 15 November: the 30 days of November.
      {{2024, 12, 15, 11, 0, 0}, {1, Span::kMonth}, "2024-11-15T11:00:00Z"},
      // 31 March 2023 back one month: 31 February, 3 March in a common year.
      {{2023, 3, 31, 11, 0, 0}, {1, Span::kMonth}, "2023-03-03T11:00:00Z"},
      // February back three months: November of the year before.
      {{2024, 2, 10, 11, 0, 0}, {3, Span::kMonth}, "2023-11-10T11:00:00Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(UTCSeconds(Before(Utc(c.nowUtc), c.span, cet)), c.want);
  EXPECT_EQ(MinutesBetween(Utc({2024, 12, 15, 11, 0, 0}),
                           Before(Utc({2024, 12, 15, 11, 0, 0}), {1, Span::kMonth}, cet)),
            -43200);
}

TEST(TimeWindow, TheProcessZoneFollowsTZ) {
  testsupport::ScopedEnv env;
  env.Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  const TimeZone& local = LocalZone();
  const Cet2024 cet;
  for (CivilTime t :
       {CivilTime{2024, 1, 10, 12, 0, 0}, CivilTime{2024, 3, 31, 0, 59, 59}, CivilTime{2024, 3, 31, 1, 0, 0},
        CivilTime{2024, 10, 27, 0, 59, 59}, CivilTime{2024, 10, 27, 1, 0, 0}}) {
    EXPECT_EQ(local.OffsetAt(SecondsFromCivil(t)), cet.OffsetAt(SecondsFromCivil(t)));
  }
  const TimePoint now = Utc({2024, 3, 31, 3, 0, 0});
  EXPECT_EQ(Before(now, {1, Span::kDay}, local), Before(now, {1, Span::kDay}, cet));
  EXPECT_EQ(SystemClock().Zone, &local);
}

TEST(TimeWindow, CheckedArithmeticRefusesWhatDoesNotFit) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(CheckedMul(1700000000, 1000000000), 1700000000000000000);
  EXPECT_EQ(CheckedMul(9300000000LL, 1000000000), std::nullopt);
  EXPECT_EQ(CheckedMul(-9300000000LL, 1000000000), std::nullopt);
  EXPECT_EQ(CheckedSub(5, 7), -2);
  EXPECT_EQ(CheckedSub(kMax, -1), std::nullopt);
  EXPECT_EQ(CheckedSub(kMin, 1), std::nullopt);
  EXPECT_EQ(CheckedSub(0, kMin), std::nullopt);
}

}  // namespace
}  // namespace quarn::utils
