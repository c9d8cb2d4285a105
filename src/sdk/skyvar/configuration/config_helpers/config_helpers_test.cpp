#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::config_helpers {
namespace {

TEST(ConfigHelpers, ConfigurationDirectoryChoice) {
  struct Case {
    bool fresh, old, freshIsFile;
    const char* want;
  } cases[] = {
      {true, true, false, ".orvanecloud"},
      {false, true, false, ".skyvar"},
      {false, false, false, ".skyvar"},
      {true, false, true, ".orvanecloud"},
  };
  for (const auto& c : cases) {
    testsupport::TempDir home;
    testsupport::ScopedEnv env;
    env.Set("ORVANECLOUD_HOME", home.path());
    if (c.freshIsFile)
      std::ofstream(home / ".orvanecloud") << "x";
    else if (c.fresh)
      std::filesystem::create_directory(home / ".orvanecloud");
    if (c.old) std::filesystem::create_directory(home / ".skyvar");
    EXPECT_EQ(ConfigDir(), home / c.want);
    EXPECT_EQ(ConfigFilePath(), home / c.want + "/config.json");
    EXPECT_EQ(CFConfigFilePath(), home / c.want + "/.cf/config.json");
    EXPECT_EQ(PluginDir("quarnline"), home / c.want + "/plugins/quarnline");
  }
}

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
