#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "plugin/utils/posix_zone.hpp"
#include "tests/support/scoped_env.hpp"

namespace quarn::utils {
namespace {

// The rules read as the GNU C library reads TZ, checked every six hours for
// three years: the Windows build reads TZ with them.
TEST(PosixZone, AgreesWithTheCLibrary) {
  testsupport::ScopedEnv env;
  for (const char* rule : {"CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT", "AEST-10AEDT,M10.1.0,M4.1.0/3",
                           "XST3XDT,J60/0,J300/0", "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", "CST-8"}) {
    env.Set("TZ", rule);
    tzset();
    auto zone = ParsePosixZone(rule);
    ASSERT_NE(zone, nullptr) << rule;
    const std::int64_t from = SecondsFromCivil({2023, 1, 1, 0, 0, 0});
    const std::int64_t to = SecondsFromCivil({2026, 1, 1, 0, 0, 0});
    for (std::int64_t t = from; t < to; t += 6 * 3600 + 1800) {
      const std::time_t at = static_cast<std::time_t>(t);
      std::tm tm{};
      ASSERT_NE(localtime_r(&at, &tm), nullptr);
      ASSERT_EQ(zone->OffsetAt(t), tm.tm_gmtoff) << rule << " at " << t;
    }
  }
  env.Unset("TZ");
  tzset();
}

}  // namespace
}  // namespace quarn::utils
