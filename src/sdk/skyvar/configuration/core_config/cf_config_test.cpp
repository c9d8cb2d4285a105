/*
 * Exercises the CF store against real files in temporary directories. The cases cover defaults on
 * first read, no default repository for an existing file, and refusal to save over another
 * version. They also cover token saves that keep undeclared keys in one save, the two-part
 * endpoint and targeting checks, the resets, and token claims. Errors collects every message the
 * handler receives.
 */
#include "sdk/skyvar/configuration/core_config/cf_config.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/configuration/core_config/store_testing.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::core_config::cf_config_test {
namespace {

using testing::Errors;
using testing::MakeToken;
using testing::ReadOrdered;
using testing::WriteText;

// Builds the store the way the host does: a disk persistor at path, with the handler feeding
// errors.
std::shared_ptr<cfConfig> Store(const std::string& path, Errors& errors) {
  return createCFConfigFromPersistor(std::make_shared<configuration::DiskPersistor>(path), errors.Handler());
}

TEST(CFConfig, FirstReadCreatesAVersion3FileWithDefaults) {
  testsupport::TempDir home;
  Errors errors;
  auto store = Store(home / ".cf/config.json", errors);
  EXPECT_EQ(store->APIEndpoint(), "");
  EXPECT_TRUE(errors.texts.empty());
  auto file = ReadOrdered(home / ".cf/config.json");
  // 23 is every declared key; ReadOrdered keeps file order, so ConfigVersion must come first.
  EXPECT_EQ(file.size(), 23u);
  EXPECT_EQ(file.begin().key(), "ConfigVersion");
  EXPECT_EQ(file["ConfigVersion"], 3);
  EXPECT_EQ(file["UAAOAuthClient"], "cf");
  EXPECT_EQ(file["UAAOAuthClientSecret"], "");
  EXPECT_EQ(file["PluginRepos"].dump(),
            R"([{"Name":"CF-Community","URL":"https://plugins.zudovfoundry.org"}])");
  EXPECT_EQ(
      file["OrganizationFields"].dump(),
      R"({"GUID":"","Name":"","QuotaDefinition":{"name":"","memory_limit":0,"instance_memory_limit":0,)"
      R"("total_routes":0,"total_services":0,"non_basic_services_allowed":false,"app_instance_limit":0}})");
}

TEST(CFConfig, AnExistingFileGetsNoDefaultRepository) {
  testsupport::TempDir home;
  // PluginRepos is null and UAAOAuthClient is missing: the null must stay, and the client must
  // come from the defaults.
  WriteText(home / "config.json", R"({"ConfigVersion": 3, "PluginRepos": null})");
  Errors errors;
  auto store = Store(home / "config.json", errors);
  store->SetAPIVersion("2.0");
  EXPECT_TRUE(ReadOrdered(home / "config.json")["PluginRepos"].is_null());
  EXPECT_EQ(ReadOrdered(home / "config.json")["UAAOAuthClient"], "cf") << "a missing key keeps the default";
}

TEST(CFConfig, AFileOfAnotherVersionReadsAsEmptyAndIsNeverSavedOver) {
  // One file is at version 2 and one has no version, which reads as 0; both are foreign.
  for (const std::string text : {R"({"ConfigVersion": 2, "Target": "https://api.old", "APIVersion": "2"})",
                                 R"({"Target": "https://api.unversioned", "APIVersion": "2"})"}) {
    SCOPED_TRACE(text);
    testsupport::TempDir home;
    WriteText(home / "config.json", text);
    Errors errors;
    auto store = Store(home / "config.json", errors);
    EXPECT_EQ(store->APIEndpoint(), "");
    EXPECT_FALSE(store->HasAPIEndpoint());
    EXPECT_TRUE(errors.texts.empty());
    store->SetAPIEndpoint("https://api.new");
    store->SetUAAToken("token");
    // There is one refusal per attempted save, and the file bytes stay exactly as written.
    ASSERT_EQ(errors.texts.size(), 2u);
    EXPECT_NE(errors.texts[0].find(
                  "not saving the Zudov Foundry configuration: its file has configuration version"),
              std::string::npos)
        << errors.texts[0];
    EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), text);
    EXPECT_EQ(store->APIEndpoint(), "https://api.new") << "the change stays in memory";
  }
}

TEST(CFConfig, AnEmptyFileIsAnEmptyRecordThatCanBeSaved) {
  testsupport::TempDir home;
  WriteText(home / "config.json", "");
  Errors errors;
  auto store = Store(home / "config.json", errors);
  store->SetUAAToken("t");
  EXPECT_TRUE(errors.texts.empty());
  auto file = ReadOrdered(home / "config.json");
  EXPECT_EQ(file["ConfigVersion"], 3);
  EXPECT_EQ(file["AccessToken"], "t");
  EXPECT_EQ(file["UAAOAuthClient"], "cf");
}

TEST(CFConfig, TokenSaveAfterAnOrdinarySaveKeepsTheQuotaUnderItsJSONKeys) {
  testsupport::TempDir home;
  Errors errors;
  models::OrganizationFields org{"org-guid", "org", {"", "quota", 1024, 512, 10, 20, true, 30}};
  {
    auto store = Store(home / "config.json", errors);
    store->SetOrganization(org);
    // An ordinary save then a token save: the quota must stay under the JSON names the ordinary
    // save wrote, such as memory_limit.
    store->SetUAATokens("access", "refresh");
  }
  auto file = ReadOrdered(home / "config.json");
  EXPECT_EQ(file["OrganizationFields"]["QuotaDefinition"]["memory_limit"], 1024);
  EXPECT_FALSE(file["OrganizationFields"]["QuotaDefinition"].contains("guid")) << "left out when empty";
  // A new store reading the same file must see the organization unchanged.
  auto again = Store(home / "config.json", errors);
  EXPECT_EQ(again->CurrentOrganization(), org);
  EXPECT_EQ(again->UAAToken(), "access");
  EXPECT_EQ(again->UAARefreshToken(), "refresh");
  EXPECT_TRUE(again->HasTargetedOrganization());
  EXPECT_TRUE(errors.texts.empty());
}

TEST(CFConfig, TokenSaveKeepsKeysTheRecordDoesNotDeclare) {
  testsupport::TempDir home;
  WriteText(home / "config.json", R"({"ConfigVersion": 3, "Extra": "kept", "RefreshToken": "r1"})");
  Errors errors;
  // CountingPersistor records each save, proving the token pair costs one.
  auto persistor = std::make_shared<testing::CountingPersistor>(home / "config.json");
  auto store = createCFConfigFromPersistor(persistor, errors.Handler());
  store->SetUAATokens("a2", "r2");
  ASSERT_EQ(persistor->saved.size(), 1u);
  // Only the file's own keys come back, in alphabetical order, with both tokens replaced and Extra
  // kept; no declared default is added.
  EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), R"({
  "AccessToken": "a2",
  "ConfigVersion": 3,
  "Extra": "kept",
  "RefreshToken": "r2"
})");
}

TEST(CFConfig, EndpointAndTargetingNeedBothParts) {
  testsupport::TempDir home;
  Errors errors;
  auto store = Store(home / "config.json", errors);
  store->SetAPIEndpoint("https://api.cf");
  // The target alone is not enough; the API version completes it.
  EXPECT_FALSE(store->HasAPIEndpoint());
  store->SetAPIVersion("3.1");
  EXPECT_TRUE(store->HasAPIEndpoint());
  // A GUID with an empty name is not a targeted space.
  store->SetSpace({"space-guid", "", true});
  EXPECT_FALSE(store->HasTargetedSpace());
}

TEST(CFConfig, ResetsKeepWhatTheyDoNotClear) {
  testsupport::TempDir home;
  Errors errors;
  auto store = Store(home / "config.json", errors);
  store->SetAPIEndpoint("https://api.cf");
  store->SetUAAToken("token");
  // UnsetAPI leaves the token; ClearSession later drops it but keeps the endpoint set again in
  // between.
  store->UnsetAPI();
  EXPECT_EQ(store->UAAToken(), "token");
  EXPECT_TRUE(store->IsLoggedIn());
  store->SetAPIEndpoint("https://api.cf");
  store->ClearSession();
  EXPECT_FALSE(store->IsLoggedIn());
  EXPECT_EQ(store->APIEndpoint(), "https://api.cf");
}

TEST(CFConfig, UAATokenClaims) {
  testsupport::TempDir home;
  Errors errors;
  auto store = Store(home / "config.json", errors);
  // The claims are this JSON inside a built token, with a "bearer " prefix that must be accepted.
  store->SetUAAToken("bearer " + MakeToken(R"({"user_name":"ann","email":"ann@x.y","user_id":"u-1"})"));
  EXPECT_EQ(store->Username(), "ann");
  EXPECT_EQ(store->UserEmail(), "ann@x.y");
  EXPECT_EQ(store->UserGUID(), "u-1");
  // user_id is a boolean rather than a string, so no claim is filled at all.
  store->SetUAAToken(MakeToken(R"({"user_name":"ann","user_id":false})"));
  EXPECT_EQ(store->Username(), "") << "never partly filled";
}

}  // namespace
}  // namespace sdk::core_config::cf_config_test
