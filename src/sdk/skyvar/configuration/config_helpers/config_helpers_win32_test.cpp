/*
 * Checks the order in which homeDir tries sources for the home directory on Windows, and that
 * derived paths use backslashes. When every variable is empty, the result is a relative path.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::config_helpers {
namespace {

TEST(ConfigHelpersWindowsTest, HomeDirectoryOrder) {
  struct Case {
    const char* name;
    std::string override_, drive, path, profile;
    std::string want;
  } cases[] = {
      {"override first", "D:\\Cfg", "C:", "\\Work\\Home", "C:\\Users\\u", "D:\\Cfg"},
      {"home drive and path", "", "C:", "\\Work\\Home", "C:\\Users\\u", "C:\\Work\\Home"},
      {"path alone still counts", "", "", "\\\\server\\home", "C:\\Users\\u", "\\\\server\\home"},
      {"user profile", "", "", "", "C:\\Users\\u", "C:\\Users\\u"},
      {"nothing: relative to the working directory", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    testsupport::ScopedEnv env;
    // SKYVAR_HOME is unset so it cannot stand in for the override these cases vary.
    env.Unset("SKYVAR_HOME");
    env.Set("ORVANECLOUD_HOME", c.override_);
    // UserHomeDir joins HOMEDRIVE and HOMEPATH as plain strings, so the path alone, a network
    // share in the third case, is used without a drive.
    env.Set("HOMEDRIVE", c.drive);
    env.Set("HOMEPATH", c.path);
    env.Set("USERPROFILE", c.profile);
    EXPECT_EQ(homeDir(), c.want) << c.name;
  }
}

TEST(ConfigHelpersWindowsTest, PathsUseTheWindowsSeparator) {
  testsupport::ScopedEnv env;
  env.Unset("ORVANECLOUD_HOME");
  env.Unset("SKYVAR_HOME");
  env.Set("HOMEDRIVE", "C:");
  env.Set("HOMEPATH", "\\Work\\Home");
  EXPECT_EQ(ConfigFilePath(), "C:\\Work\\Home\\.skyvar\\config.json");
  EXPECT_EQ(PluginDir("quarnline"), "C:\\Work\\Home\\.skyvar\\plugins\\quarnline");

  env.Set("HOMEDRIVE", "");
  env.Set("HOMEPATH", "");
  env.Set("USERPROFILE", "");
  // With every variable empty, homeDir is empty, and the join yields a path relative to the
  // working directory.
  EXPECT_EQ(ConfigFilePath(), ".skyvar\\config.json");
}

TEST(ConfigHelpersWindowsTest, NewConfigDirectoryWinsWhenPresent) {
  testsupport::TempDir home;
  testsupport::ScopedEnv env;
  env.Set("ORVANECLOUD_HOME", home.path());
  // No `.orvanecloud` directory exists yet, so `.skyvar` is chosen. Creating one switches the next
  // call's answer because nothing is cached.
  EXPECT_EQ(ConfigDir(), home.path() + "\\.skyvar");
  ASSERT_TRUE(std::filesystem::create_directory(home.path() + "\\.orvanecloud"));
  EXPECT_EQ(ConfigDir(), home.path() + "\\.orvanecloud");
}

}  // namespace
}  // namespace sdk::config_helpers
