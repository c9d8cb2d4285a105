/*
 * Tests locToUTC: a local time under several POSIX TZ strings converts to the expected UTC text,
 * and malformed or impossible dates give nullopt.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "plugin/commands/glb/glb.hpp"
#include "tests/support/scoped_env.hpp"

namespace quarn::glb {
namespace {

TEST(LocToUTCTest, LocalMidnightInTheProcessZoneAsUtc) {
  testsupport::ScopedEnv env;
  struct Case {
    const char* tz;
    const char* local;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"CST-8", "2018-11-26 00:00:00", "2018-11-25T16:00:00Z"},
      {"EST5", "2018-11-26 00:00:00", "2018-11-26T05:00:00Z"},
      {"UTC0", "2024-02-29 23:59:59", "2024-02-29T23:59:59Z"},
      {"UTC0", "2018-11-26T00:00:00", std::nullopt},
      {"UTC0", "2018/11/26 00:00:00", std::nullopt},
      {"UTC0", "2018-2-3 00:00:00", std::nullopt},
      {"UTC0", "2018-02-30 00:00:00", std::nullopt},
      {"UTC0", "2023-02-29 00:00:00", std::nullopt},
      {"UTC0", "2018-13-01 00:00:00", std::nullopt},
      {"UTC0", "2018-11-26 00:00:00 ", std::nullopt},
      {"UTC0", "+018-11-26 00:00:00", std::nullopt},
  };
  for (const auto& c : cases) {
    // TZ is set before each call because the conversion reads the process's zone; CST-8 is eight
    // hours ahead of UTC and EST5 five hours behind.
    env.Set("TZ", c.tz);
    EXPECT_EQ(locToUTC(c.local), c.want) << c.tz << " " << c.local;
  }
  // Leaves TZ at UTC0, and tzset makes the C library read it again for whatever runs next.
  env.Set("TZ", "UTC0");
  tzset();
}

}  // namespace
}  // namespace quarn::glb
