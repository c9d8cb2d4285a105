/*
 * Tests of the repository that combines the host configuration file with the cf configuration
 * file, each run in a fresh temporary home. The tests check login and email lookup from either
 * file, targeting rules, settings written to both files, token saves that keep unknown keys, and
 * the default file locations. Store errors are collected so a test can count them.
 */
#include "sdk/skyvar/configuration/core_config/repository.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "sdk/skyvar/configuration/core_config/store_testing.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::core_config {
namespace {

using testing::Errors;
using testing::MakeToken;
using testing::ReadOrdered;
using testing::WriteText;

// The two file paths sit in a temporary home that starts empty, and one error collector is shared
// by every repository the fixture makes.
struct Files {
  testsupport::TempDir home;
  std::string host = home / "host/config.json";
  std::string cf = home / "cf/config.json";
  Errors errors;
  // Each call builds a new repository over the same two paths, so a second call reads what the
  // first one saved.
  std::shared_ptr<ReadWriter> Repo() { return NewCoreConfigFromPath(cf, host, errors.Handler()); }
};

TEST(Repository, HostLoginAnswersWithoutTouchingTheFoundryFile) {
  Files f;
  std::filesystem::create_directories(f.home / "host");
  WriteText(f.host, R"({"IAMToken": ")" + MakeToken(R"({"email":"me@host"})") + R"("})");
  auto repo = f.Repo();
  EXPECT_TRUE(repo->IsLoggedIn());
  EXPECT_EQ(repo->UserEmail(), "me@host");
  // The test expects the host token to answer both questions without loading the cf store, so its
  // directory is never created.
  EXPECT_FALSE(std::filesystem::exists(f.home / "cf")) << "not even created";
}

TEST(Repository, FoundryLoginAndEmailWhenTheHostHasNone) {
  Files f;
  std::filesystem::create_directories(f.home / "cf");
  WriteText(f.cf, R"({"ConfigVersion": 3, "AccessToken": ")" + MakeToken(R"({"email":"me@cf"})") + R"("})");
  auto repo = f.Repo();
  EXPECT_TRUE(repo->IsLoggedIn());
  EXPECT_EQ(repo->UserEmail(), "me@cf");
}

TEST(Repository, PexarTargetingNeedsTheFoundryEndpointAndVersion) {
  Files f;
  auto repo = f.Repo();
  // The flag alone is not enough: HasTargetedPexar stays false until the cf store has both an
  // endpoint and an API version.
  repo->SetPexarTargeted(true);
  EXPECT_FALSE(repo->HasTargetedPexar());
  repo->CFConfig()->SetAPIEndpoint("https://api.cf");
  EXPECT_FALSE(repo->HasTargetedPexar());
  repo->CFConfig()->SetAPIVersion("3");
  EXPECT_TRUE(repo->HasTargetedCF());
  EXPECT_TRUE(repo->HasTargetedPexar());
}

TEST(Repository, SharedSettingsGoToBothFilesAndAreReadFromTheHost) {
  Files f;
  auto repo = f.Repo();
  repo->SetLocale("ko_KR");
  repo->SetTrace("/tmp/trace");
  EXPECT_EQ(ReadOrdered(f.host)["Locale"], "ko_KR");
  EXPECT_EQ(ReadOrdered(f.cf)["Locale"], "ko_KR");
  EXPECT_EQ(ReadOrdered(f.cf)["Trace"], "/tmp/trace");
  // The cf file is overwritten with another locale, but a fresh repository still reports the host
  // file's locale.
  WriteText(f.cf, R"({"ConfigVersion": 3, "Locale": "fr_FR"})");
  EXPECT_EQ(f.Repo()->Locale(), "ko_KR");
  EXPECT_TRUE(f.errors.texts.empty());
}

TEST(Repository, UnsetAPIClearsTargetingInBothFilesAndKeepsTokens) {
  Files f;
  auto repo = f.Repo();
  repo->SetAPIEndpoint("https://api.host");
  repo->SetPexarTargeted(true);
  repo->SetIAMToken("host-token");
  repo->CFConfig()->SetAPIEndpoint("https://api.cf");
  repo->CFConfig()->SetAPIVersion("3");
  repo->CFConfig()->SetUAAToken("cf-token");
  repo->UnsetAPI();
  EXPECT_FALSE(repo->HasAPIEndpoint());
  EXPECT_FALSE(repo->HasTargetedCF());
  EXPECT_FALSE(repo->HasTargetedPexar());
  // Clearing the targeting is written to the host file as false, not by dropping the key.
  EXPECT_EQ(ReadOrdered(f.host)["PexarTargeted"], false);
  EXPECT_EQ(repo->IAMToken(), "host-token");
  EXPECT_EQ(repo->CFConfig()->UAAToken(), "cf-token");
}

TEST(Repository, TheFoundryStoreIsTheSameEveryTime) {
  Files f;
  auto repo = f.Repo();
  repo->CFConfig()->SetDopplerEndpoint("wss://doppler");
  EXPECT_EQ(repo->CFConfig(), repo->CFConfig());
  EXPECT_EQ(repo->CFConfig()->DopplerEndpoint(), "wss://doppler");
}

TEST(Repository, ACombinedSetterGoesOnAfterItsFirstSaveFails) {
  Files f;
  auto repo = f.Repo();
  // Both reads force each store's first load while the host directory still exists, so the later
  // failure comes from the save and not from a load that would recreate the directory.
  EXPECT_EQ(repo->Locale(), "");
  EXPECT_FALSE(repo->CFConfig()->IsLoggedIn());
  std::filesystem::remove_all(f.home / "host");
  repo->SetLocale("es_ES");
  // Exactly one error is reported, from the host save, and the cf save still runs after it.
  EXPECT_EQ(f.errors.texts.size(), 1u);
  EXPECT_EQ(ReadOrdered(f.cf)["Locale"], "es_ES");
}

TEST(Repository, TokensOfOneRefreshInOneSave) {
  Files f;
  std::filesystem::create_directories(f.home / "host");
  WriteText(f.host, R"({"IAMToken": "a1", "IAMRefreshToken": "r1", "Unknown": 1})");
  auto repo = f.Repo();
  repo->SetIAMTokens("Bearer a2", "r2");
  auto file = ReadOrdered(f.host);
  EXPECT_EQ(file["IAMToken"], "Bearer a2");
  EXPECT_EQ(file["IAMRefreshToken"], "r2");
  // A key the record does not declare survives because the token save writes the key map read from
  // the file.
  EXPECT_EQ(file["Unknown"], 1);
}

TEST(Repository, DefaultPathsComeFromTheConfigurationDirectory) {
  testsupport::TempDir home;
  testsupport::ScopedEnv env;
  // The environment variable points the default locations into the temporary home.
  env.Set("ORVANECLOUD_HOME", home.path());
  Errors errors;
  auto repo = NewCoreConfig(errors.Handler());
  repo->SetColorEnabled("false");
  EXPECT_EQ(ReadOrdered(home / ".skyvar/config.json")["ColorEnabled"], "false");
  EXPECT_EQ(ReadOrdered(home / ".skyvar/.cf/config.json")["ColorEnabled"], "false");
  EXPECT_TRUE(errors.texts.empty());
}

}  // namespace
}  // namespace sdk::core_config
