#include "plugin/utils/posix_zone.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quarn::utils {
namespace {

std::int64_t At(CivilTime utc) {
  return SecondsFromCivil(utc);
}

TEST(PosixZone, OffsetsAroundEachChange) {
  struct Case {
    const char* rule;
    CivilTime utc;
    std::int64_t want;  // seconds east of UTC
  } cases[] = {
      {"UTC0", {2024, 7, 1, 12, 0, 0}, 0},
      {"CST-8", {2024, 7, 1, 12, 0, 0}, 8 * 3600},
      {"EST5", {2024, 7, 1, 12, 0, 0}, -5 * 3600},
      {"<+0530>-5:30", {2024, 1, 1, 0, 0, 0}, 5 * 3600 + 1800},
      // Central Europe: on at 01:00 UTC on the last Sunday of March, off at 01:00 UTC on the last of October.
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 31, 0, 59, 59}, 3600},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 31, 1, 0, 0}, 7200},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 10, 27, 0, 59, 59}, 7200},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 10, 27, 1, 0, 0}, 3600},
      // Eastern US, the rules given and the default ones: 10 March and 3 November 2024.
      {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 10, 6, 59, 59}, -5 * 3600},
      {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 10, 7, 0, 0}, -4 * 3600},
      {"EST5EDT", {2024, 11, 3, 5, 59, 59}, -4 * 3600},
      {"EST5EDT", {2024, 11, 3, 6, 0, 0}, -5 * 3600},
      // Southern hemisphere: daylight time spans the new year.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2024, 1, 15, 0, 0, 0}, 11 * 3600},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2024, 6, 15, 0, 0, 0}, 10 * 3600},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2024, 10, 5, 15, 59, 59}, 10 * 3600},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2024, 10, 5, 16, 0, 0}, 11 * 3600},
      // Julian days without 29 February (J60 is 1 March in a leap year too), and zero-based days.
      {"XST3XDT,J60/0,J300/0", {2024, 3, 1, 2, 59, 59}, -3 * 3600},
      {"XST3XDT,J60/0,J300/0", {2024, 3, 1, 3, 0, 0}, -2 * 3600},
      {"XST3XDT,59/0,300/0", {2024, 2, 29, 3, 0, 0}, -2 * 3600},
      // A daylight offset of its own, and a change time past midnight of the next day.
      {"AAA-2BBB-4,M4.1.0/26,M9.1.0", {2024, 4, 7, 23, 59, 59}, 2 * 3600},
      {"AAA-2BBB-4,M4.1.0/26,M9.1.0", {2024, 4, 8, 0, 0, 0}, 4 * 3600},
  };
  for (const auto& c : cases) {
    auto zone = ParsePosixZone(c.rule);
    ASSERT_NE(zone, nullptr) << c.rule;
    EXPECT_EQ(zone->OffsetAt(At(c.utc)), c.want)
        << c.rule << " " << UTCSeconds(TimePoint(std::chrono::seconds(At(c.utc))));
  }
}

TEST(PosixZone, WhatIsNoRuleIsRefused) {
  for (const char* text :
       {"", "Europe/Berlin", ":Europe/Berlin", "UT0", "CET", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
        "CET-1CEST,M3.6.0,M10.5.0", "CET-25", "<AB>1", "CET-1CEST,M3.5.0,M10.5.0/168", "EST5EDT,J0,J300"})
    EXPECT_EQ(ParsePosixZone(text), nullptr) << text;
}

}  // namespace
}  // namespace quarn::utils
