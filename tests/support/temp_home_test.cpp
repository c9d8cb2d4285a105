/*
 * Tests the test-support homes against the runtime. Files a TempHome writes must sit at the paths
 * the SDK's config helpers compute from ORVANECLOUD_HOME, with the stated permission bits.
 * HostConfig must emit every host key in a fixed order with two-blank indentation, and its setters
 * must replace a value in its place, append unknown keys and drop removed ones.
 */
#include "tests/support/temp_home.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"
#include "tests/support/iam_service.hpp"
#include "tests/support/scoped_env.hpp"

namespace testsupport {
namespace {

TEST(TempHome, FilesLandWhereTheRuntimeLooksForThem) {
  // Both directory names are run, and for each one the runtime helpers must compute the same paths
  // as the home.
  for (const char* dir : {".orvanecloud", ".skyvar"}) {
    SCOPED_TRACE(dir);
    TempHome home(dir);
    home.WriteHostConfig(HostConfig());
    using namespace std::string_literals;
    // The s suffix keeps the leading zero byte, so the cache round trip has to carry binary data
    // rather than a C string.
    const std::string cache = "\x00\xff binary\ncache"s;
    home.WriteCache(cache);

    ScopedEnv env;
    // The helpers locate their files from this variable, so setting it is what makes their paths
    // comparable with the home's.
    env.Set("ORVANECLOUD_HOME", home.path());
    EXPECT_EQ(sdk::config_helpers::ConfigFilePath(), home.ConfigFilePath());
    EXPECT_EQ((std::filesystem::path(sdk::config_helpers::PluginDir("quarnline")) / "cache").string(),
              home.CachePath());
    EXPECT_EQ(home.ReadFile(home.CachePath()), cache);
    EXPECT_EQ(home.Mode(home.ConfigDir()), 0700u);
    EXPECT_EQ(home.Mode(home.PluginDir()), 0700u);
    EXPECT_EQ(home.Mode(home.ConfigFilePath()), 0600u);
    EXPECT_EQ(home.Mode(home.CachePath()), 0600u);
  }
}

TEST(TempHome, RelativePathsAreTakenFromTheHome) {
  TempHome home;
  EXPECT_FALSE(home.Exists("notes/a.txt"));
  // A missing file throws rather than reading back as empty.
  EXPECT_THROW(home.ReadFile("notes/a.txt"), std::runtime_error);
  // Readable by others: what both platforms can give a file besides private.
  home.WriteFile("notes/a.txt", "text", 0644);
  // An absolute path reaches the same file, which shows that relative paths resolve against
  // path().
  EXPECT_TRUE(home.Exists(home.path() + "/notes/a.txt"));
  EXPECT_EQ(home.ReadFile("notes/a.txt"), "text");
  EXPECT_EQ(home.Mode("notes/a.txt"), 0644u);
  // The default mode applies here, and "new" is shorter than "text", so a write that did not
  // truncate would read back "newt".
  home.WriteFile("notes/a.txt", "new");
  EXPECT_EQ(home.ReadFile("notes/a.txt"), "new") << "rewritten whole";
}

TEST(HostConfig, DefaultFileHasEveryHostKeyInOrderWithTwoBlankIndentation) {
  const std::string text = HostConfig().Text();
  // rfind at position 0 works as a starts-with test: the text must open with the brace, a newline,
  // two blanks and APIEndpoint as the first key.
  EXPECT_EQ(text.rfind("{\n  \"APIEndpoint\": \"https://", 0), 0u) << text;
  auto json = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"APIEndpoint",
                                            "ConsoleEndpoint",
                                            "Region",
                                            "RegionID",
                                            "RegionType",
                                            "IAMEndpoint",
                                            "IAMToken",
                                            "IAMRefreshToken",
                                            "Account",
                                            "ResourceGroup",
                                            "PexarTargeted",
                                            "PluginRepos",
                                            "SSLDisabled",
                                            "Locale",
                                            "Trace",
                                            "ColorEnabled",
                                            "HTTPTimeout",
                                            "CLIInfoEndpoint",
                                            "CheckCLIVersionDisabled",
                                            "UsageStatsDisabled",
                                            "SDKVersion",
                                            "UpdateCheckInterval",
                                            "UpdateRetryCheckInterval",
                                            "UpdateNotificationInterval"}));
  // The default token is the bearer form of default claims, so a test that uses TokenClaims{}
  // agrees with what the home holds.
  EXPECT_EQ(json["IAMToken"], BearerToken(TokenClaims{}));
  EXPECT_EQ(json["IAMRefreshToken"], kInitialRefreshToken);
  EXPECT_EQ(json["ColorEnabled"], "false");
  EXPECT_EQ(json["Locale"], "");
  EXPECT_EQ(json["Account"]["GUID"], kAccountId);
  EXPECT_EQ(json["SDKVersion"], "0.2.0");
}

TEST(HostConfig, SettersKeepKeyOrderAndNewKeysGoLast) {
  HostConfig config;
  config.Locale("fr_FR")
      .Region("orvane:ys1:eu-de", "eu-de", "public")
      .Set("HostOnlySetting", {{"a", 1}})
      .Remove("Trace");
  auto json = config.json();
  EXPECT_EQ(json["Locale"], "fr_FR");
  EXPECT_EQ(json["RegionID"], "orvane:ys1:eu-de");
  EXPECT_EQ(json["Region"], "eu-de");
  EXPECT_FALSE(json.contains("Trace"));
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  // Region() changes the value but not its position, so Region stays third (index 2).
  EXPECT_EQ(keys[2], "Region");
  EXPECT_EQ(keys.back(), "HostOnlySetting");
  // Locale is fourteenth in the default order. Index 13 shows that its changed value kept its
  // place, and removing Trace, which comes after it, does not shift it.
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "Locale") - keys.begin(), 13);
}

}  // namespace
}  // namespace testsupport
