/*
 * Checks which directory ConfigDir picks for each mix of present and absent configuration
 * directories under a temporary override home, and that the config file, CF file and plug-in paths
 * follow that choice.
 */
#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    // Each case gets a fresh home and environment, so no directory from one case leaks into the
    // next.
    testsupport::TempDir home;
    testsupport::ScopedEnv env;
    env.Set("ORVANECLOUD_HOME", home.path());
    // A file rather than a directory named `.orvanecloud` still counts as present.
    if (c.freshIsFile)
      std::ofstream(home / ".orvanecloud") << "x";
    else if (c.fresh)
      std::filesystem::create_directory(home / ".orvanecloud");
    if (c.old) std::filesystem::create_directory(home / ".skyvar");
    EXPECT_EQ(ConfigDir(), home / c.want);
    EXPECT_EQ(ConfigFilePath(), home / (std::string(c.want) + "/config.json"));
    EXPECT_EQ(CFConfigFilePath(), home / (std::string(c.want) + "/.cf/config.json"));
    EXPECT_EQ(PluginDir("quarnline"), home / (std::string(c.want) + "/plugins/quarnline"));
  }
}

}  // namespace
}  // namespace sdk::config_helpers
