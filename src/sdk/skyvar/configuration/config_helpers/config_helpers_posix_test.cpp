#include <gtest/gtest.h>

#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"
#include "tests/support/scoped_env.hpp"

// The POSIX home directory order; config_helpers_win32_test.cpp has Windows'.
namespace sdk::config_helpers {
namespace {

TEST(ConfigHelpers, HomeOverridePairThenHome) {
  testsupport::ScopedEnv env;
  env.Unset("ORVANECLOUD_HOME");
  env.Set("SKYVAR_HOME", "/from/old/name");
  env.Set("HOME", "/home/user");
  EXPECT_EQ(homeDir(), "/from/old/name");
  env.Set("SKYVAR_HOME", "");
  EXPECT_EQ(homeDir(), "/home/user");
  EXPECT_EQ(ConfigDir(), "/home/user/.skyvar");
  // Without HOME the password database still gives an absolute directory.
  env.Unset("HOME");
  EXPECT_EQ(homeDir().substr(0, 1), "/");
}

}  // namespace
}  // namespace sdk::config_helpers
