/*
 * Exercises the host configuration store against real files in temporary directories. It covers
 * the layout of a first file and what an ordinary save and a token save each keep. It checks that
 * load and save failures reach the error handler while in-memory changes stay, and that concurrent
 * readers share a single load. It also covers the decode rules of QVConfigData and the derived
 * getters for region, targeting, token claims and plugin repositories. Errors collects the
 * handler's messages so each test can count them.
 */
#include "sdk/skyvar/configuration/core_config/qv_config.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "sdk/abort.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/configuration/core_config/record_json.hpp"
#include "sdk/skyvar/configuration/core_config/store_testing.hpp"
#include "tests/support/system.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::core_config {
namespace {

using testing::Errors;
using testing::KeysOf;
using testing::MakeToken;
using testing::ReadOrdered;
using testing::WriteText;

std::shared_ptr<qvConfig> Store(const std::string& path, Errors& errors) {
  return createSkyvarConfigFromPersistor(std::make_shared<configuration::DiskPersistor>(path),
                                         errors.Handler());
}

// This is the order ToJson writes. An ordinary save must produce exactly this key list, dropping
// unknown keys such as HostOnly.
const std::vector<std::string> kDeclaredKeys = {
    "APIEndpoint",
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
    "UpdateNotificationInterval",
};

// What the host leaves behind: declared keys, a key of its own, an older stamp.
const char* kHostFile = R"({
  "Locale": "de_DE",
  "IAMToken": "old-access",
  "IAMRefreshToken": "old-refresh",
  "SDKVersion": "0.1.0",
  "HTTPTimeout": 30,
  "UpdateCheckInterval": 86400000000000,
  "HostOnly": {"zeta": 1, "alpha": [true, null, "x"]}
})";

// With both the file and its directory missing, the first read creates them and writes every
// declared key at its default. PluginRepos is null because the record starts without a list.
TEST(QVConfig, FirstReadCreatesTheFileWithEveryKeyEmpty) {
  testsupport::TempDir home;
  Errors errors;
  auto store = Store(home / ".skyvar/config.json", errors);
  EXPECT_EQ(store->Locale(), "");
  EXPECT_TRUE(errors.texts.empty());
  EXPECT_EQ(file_helpers::ReadFile(home / ".skyvar/config.json"), R"({
  "APIEndpoint": "",
  "ConsoleEndpoint": "",
  "Region": "",
  "RegionID": "",
  "RegionType": "",
  "IAMEndpoint": "",
  "IAMToken": "",
  "IAMRefreshToken": "",
  "Account": {
    "GUID": "",
    "Name": "",
    "Owner": ""
  },
  "ResourceGroup": {
    "GUID": "",
    "Name": "",
    "State": "",
    "Default": false,
    "QuotaID": ""
  },
  "PexarTargeted": false,
  "PluginRepos": null,
  "SSLDisabled": false,
  "Locale": "",
  "Trace": "",
  "ColorEnabled": "",
  "HTTPTimeout": 0,
  "CLIInfoEndpoint": "",
  "CheckCLIVersionDisabled": false,
  "UsageStatsDisabled": false,
  "SDKVersion": "",
  "UpdateCheckInterval": 0,
  "UpdateRetryCheckInterval": 0,
  "UpdateNotificationInterval": 0
})");
  // The directory is open to its owner only (0700), and the file is readable and writable by its
  // owner only (0600).
  EXPECT_EQ(testsupport::FileMode(home / ".skyvar"), 0700);
  EXPECT_EQ(testsupport::FileMode(home / ".skyvar/config.json"), 0600);
}

// The ordinary save drops HostOnly and keeps loaded values such as Locale and the one-day interval
// of 86400000000000 nanoseconds. It also replaces the stamp 0.1.0 with the running version, which
// these tests expect to be 0.2.0.
TEST(QVConfig, OrdinarySaveWritesTheDeclaredKeysAndStampsTheVersion) {
  testsupport::TempDir home;
  WriteText(home / "config.json", kHostFile);
  Errors errors;
  auto store = Store(home / "config.json", errors);
  store->SetTrace("true");
  EXPECT_TRUE(errors.texts.empty());
  EXPECT_EQ(KeysOf(home / "config.json"), kDeclaredKeys);
  auto file = ReadOrdered(home / "config.json");
  EXPECT_EQ(file["SDKVersion"], "0.2.0");
  EXPECT_EQ(file["Trace"], "true");
  EXPECT_EQ(file["Locale"], "de_DE");
  EXPECT_EQ(file["UpdateCheckInterval"], 86400000000000);
  EXPECT_EQ(store->SDKVersion(), "0.2.0");
}

TEST(QVConfig, TokenSaveKeepsEveryKeyTheHostWrote) {
  testsupport::TempDir home;
  WriteText(home / "config.json", kHostFile);
  Errors errors;
  auto store = Store(home / "config.json", errors);
  // In a token save, "HTTPTimeout" sorts before "HostOnly" because 'T' is byte 0x54 and 'o' is
  // 0x6F. SDKVersion keeps 0.1.0 because no version is stamped.
  store->SetIAMToken("Bearer new-access");
  EXPECT_TRUE(errors.texts.empty());
  // Keys in ascending byte order, nested ones too; nothing else changed.
  EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), R"({
  "HTTPTimeout": 30,
  "HostOnly": {
    "alpha": [
      true,
      null,
      "x"
    ],
    "zeta": 1
  },
  "IAMRefreshToken": "old-refresh",
  "IAMToken": "Bearer new-access",
  "Locale": "de_DE",
  "SDKVersion": "0.1.0",
  "UpdateCheckInterval": 86400000000000
})");
  EXPECT_EQ(store->IAMToken(), "Bearer new-access");
  EXPECT_EQ(store->SDKVersion(), "0.1.0");
}

TEST(QVConfig, BothTokensOfARefreshGoInOneSave) {
  testsupport::TempDir home;
  WriteText(home / "config.json", kHostFile);
  Errors errors;
  // CountingPersistor records each saved text, so a count of one shows both tokens went into a
  // single write.
  auto persistor = std::make_shared<testing::CountingPersistor>(home / "config.json");
  auto store = createSkyvarConfigFromPersistor(persistor, errors.Handler());
  store->SetIAMTokens("Bearer a2", "r2");
  ASSERT_EQ(persistor->saved.size(), 1u);
  auto saved = nlohmann::json::parse(persistor->saved[0]);
  EXPECT_EQ(saved["IAMToken"], "Bearer a2");
  EXPECT_EQ(saved["IAMRefreshToken"], "r2");
  EXPECT_EQ(saved["HostOnly"]["zeta"], 1);
}

// The store starts with no file. After an ordinary save and then a token save, a fresh store must
// still see the locale, the refresh token and the version stamp, so the token save does not lose
// the record's own settings.
TEST(QVConfig, TokenSaveWithoutAFileKeepsTheRecordsSettings) {
  testsupport::TempDir home;
  Errors errors;
  {
    auto store = Store(home / "config.json", errors);
    store->SetLocale("fr_FR");
    store->SetIAMRefreshToken("r");
  }
  auto again = Store(home / "config.json", errors);
  EXPECT_EQ(again->Locale(), "fr_FR");
  EXPECT_EQ(again->IAMRefreshToken(), "r");
  EXPECT_EQ(again->SDKVersion(), "0.2.0");
  EXPECT_TRUE(errors.texts.empty());
}

TEST(QVConfig, DamagedFileIsReportedWithoutItsContentsAndLeftAlone) {
  // Each damaged file is reported once on load, with a message that leaves out the token text, and
  // both save kinds are then refused. 1e400 already fails while parsing, whereas
  // 99999999999999999999 parses and only fails when decoded as a whole number, so their messages
  // differ.
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"syntax", "{\n  \"IAMToken\": \"secret-token\",\n  \"Locale\": tru\n}",
       "cannot decode the host configuration: invalid JSON at line 3, column 16: invalid literal"},
      {"cut short", "{\"IAMToken\": \"secret-token\"",
       "cannot decode the host configuration: invalid JSON at line 1, column 28: unexpected end of input; "
       "expected '}'"},
      {"number out of range", "{\"IAMToken\": \"secret-token\", \"HTTPTimeout\": 1e400}",
       "cannot decode the host configuration: invalid JSON: a number is out of range"},
      {"whole number out of range", "{\"IAMToken\": \"secret-token\", \"HTTPTimeout\": 99999999999999999999}",
       "cannot decode the host configuration: wrong type at \"HTTPTimeout\": expected whole number, found "
       "number "
       "out of range"},
      {"wrong kind", R"({"IAMToken": "secret-token", "ResourceGroup": {"Default": "secret-yes"}})",
       "cannot decode the host configuration: wrong type at \"ResourceGroup.Default\": expected boolean, "
       "found string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir home;
    WriteText(home / "config.json", c.text);
    Errors errors;
    auto store = Store(home / "config.json", errors);
    EXPECT_EQ(store->Locale(), "");
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0], c.message);
    // Neither kind of save may replace the file it could not read.
    store->SetLocale("en_US");
    store->SetIAMToken("t");
    ASSERT_EQ(errors.texts.size(), 3u);
    EXPECT_EQ(errors.texts[1],
              "not saving the host configuration: its file could not be loaded and is left as it is");
    EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), c.text);
    EXPECT_EQ(store->Locale(), "en_US") << "the change stays in memory";
  }
}

TEST(QVConfig, FileThatCannotBeReadReachesTheHandler) {
  testsupport::TempDir home;
  // A directory where the file should be makes the load fail. The message names the path, and the
  // directory is neither removed nor replaced.
  std::filesystem::create_directory(home / "config.json");
  Errors errors;
  auto store = Store(home / "config.json", errors);
  EXPECT_EQ(store->APIEndpoint(), "");
  ASSERT_EQ(errors.texts.size(), 1u);
  EXPECT_NE(errors.texts[0].find("config.json"), std::string::npos) << errors.texts[0];
  EXPECT_TRUE(std::filesystem::is_directory(home / "config.json"));
}

TEST(QVConfig, FailedSaveReachesTheHandlerAndTheChangeStays) {
  testsupport::TempDir home;
  Errors errors;
  // The first read creates dir/config.json. Deleting dir afterwards makes the next save fail,
  // which is the single error counted.
  auto store = Store(home / "dir/config.json", errors);
  EXPECT_EQ(store->Locale(), "");
  std::filesystem::remove_all(home / "dir");
  store->SetLocale("ja_JP");
  ASSERT_EQ(errors.texts.size(), 1u);
  EXPECT_EQ(store->Locale(), "ja_JP");
}

// Eight threads each make fifty passes over two getters, 800 getter calls in all, while the
// persistor counts a single load.
TEST(QVConfig, LoadsOnceForManyReadersOnSeveralThreads) {
  testsupport::TempDir home;
  WriteText(home / "config.json", kHostFile);
  Errors errors;
  auto persistor = std::make_shared<testing::CountingPersistor>(home / "config.json");
  auto store = createSkyvarConfigFromPersistor(persistor, errors.Handler());
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i)
        if (store->Locale() != "de_DE" || store->HTTPTimeout() != 30) ++wrong;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(persistor->loads, 1);
  EXPECT_EQ(wrong, 0);
}

// The handler turns the load error into Abort. The first getter lets it escape, and the second
// returns the empty record without loading again.
TEST(QVConfig, LoadIsNotRepeatedWhenTheHandlerAborts) {
  testsupport::TempDir home;
  WriteText(home / "config.json", "{");
  auto persistor = std::make_shared<testing::CountingPersistor>(home / "config.json");
  auto store = createSkyvarConfigFromPersistor(persistor, [](const std::exception& e) {
    throw Abort(std::string("configuration error: ") + e.what());
  });
  EXPECT_THROW(store->Locale(), Abort);
  EXPECT_EQ(store->Locale(), "");
  EXPECT_EQ(persistor->loads, 1);
}

TEST(QVConfigData, DecodeRules) {
  // 3.0 is rejected just like 2.5, because the check looks at how the number is written, not at
  // its value. 9223372036854775808 is one past the largest int64.
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // empty: decodes
  } cases[] = {
      {"empty file", "", ""},
      {"blank file", " \n", ""},
      {"null", "null", ""},
      {"unknown members", R"({"Other": {"deep": [1, 2.5]}, "Locale": "it_IT"})", ""},
      {"nulls keep fields", R"({"Locale": null, "Account": null, "ResourceGroup": {"Name": null}})", ""},
      {"fraction", R"({"HTTPTimeout": 2.5})",
       "wrong type at \"HTTPTimeout\": expected whole number, found number with a fraction or an exponent"},
      {"written as fraction", R"({"HTTPTimeout": 3.0})",
       "wrong type at \"HTTPTimeout\": expected whole number, found number with a fraction or an exponent"},
      {"too large", R"({"UpdateCheckInterval": 9223372036854775808})", "number out of range at"},
      {"far too large", R"({"HTTPTimeout": 99999999999999999999})",
       "expected whole number, found number out of range"},
      {"list element", R"({"PluginRepos": [{"Name": "a"}, {"URL": 7}]})",
       "wrong type at \"PluginRepos[1].URL\": expected string, found number"},
      {"top level", "[1]", "cannot decode the host configuration: expected object, found array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded "kept" values show which fields a decode overwrites. Only the unknown-members case
    // sets Locale, and nulls at any depth leave fields alone. Errors are matched as substrings of
    // the DecodeError text.
    QVConfigData d;
    d.Locale = "kept";
    d.Account.Name = "kept";
    d.ResourceGroup.Name = "kept";
    if (c.error.empty()) {
      EXPECT_NO_THROW(d.Unmarshal(c.text));
      EXPECT_EQ(d.Locale, c.text.find("it_IT") != std::string::npos ? "it_IT" : "kept");
      EXPECT_EQ(d.Account.Name, "kept");
      EXPECT_EQ(d.ResourceGroup.Name, "kept");
    } else {
      try {
        d.Unmarshal(c.text);
        ADD_FAILURE() << "decoded";
      } catch (const DecodeError& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      }
    }
  }
}

// A null list and an empty array must each come back as written. The PluginRepos getter cannot
// show this, since it returns empty for both.
TEST(QVConfigData, PluginReposKeepNullApartFromEmpty) {
  for (const char* list : {"null", "[]"}) {
    QVConfigData d;
    d.Unmarshal(std::string(R"({"PluginRepos": )") + list + "}");
    EXPECT_EQ(d.ToJson()["PluginRepos"].dump(), list);
  }
}

// SetRegion takes ID, name and type in that order. Every case gets its own directory, so no
// earlier region carries over.
TEST(QVConfig, ZudovNameFromTheRegionID) {
  struct Case {
    const char* regionID;
    const char* want;
  } cases[] = {
      {"orvane:yp:us-south", "skyvar"},
      {"orvane:ys1:eu-de", "staging"},
      {"orvane:yq:x", ""},
      {"Orvane:yp:x", "Orvane"},
      {"other:yp:x", "other"},
      {"orvane:yp", ""},
      {"orvane:yp:a:b", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    testsupport::TempDir home;
    Errors errors;
    auto store = Store(home / "config.json", errors);
    store->SetRegion({c.regionID, "name", "public"});
    EXPECT_EQ(store->ZudovName(), c.want) << c.regionID;
    EXPECT_EQ(store->ZudovType(), "public");
  }
}

TEST(QVConfig, TargetingNeedsTheRightIds) {
  testsupport::TempDir home;
  Errors errors;
  auto store = Store(home / "config.json", errors);
  store->SetAccount({"account-guid", "", ""});
  store->SetResourceGroup({"group-guid", "", "", false, ""});
  EXPECT_TRUE(store->HasTargetedAccount());
  EXPECT_FALSE(store->HasTargetedResourceGroup());
  store->SetResourceGroup({"group-guid", "default", "", true, ""});
  EXPECT_TRUE(store->HasTargetedResourceGroup());
}

// Every case after the two padding ones expects empty strings for all three claims, while a
// leading "Bearer " still yields the email.
TEST(QVConfig, AccessTokenClaims) {
  struct Case {
    const char* name;
    std::string token;
    const char* email;
    const char* iamID;
    const char* ovix;
  } cases[] = {
      {"full", MakeToken(R"({"iam_id":"orvane-iam-1","email":"a@b.c","account":{"bss":"b1","ovix":"o1"}})"),
       "a@b.c", "orvane-iam-1", "o1"},
      {"with token type", "Bearer " + MakeToken(R"({"email":"x@y.z"})"), "x@y.z", "", ""},
      {"padding of one", MakeToken(R"({"email":"ab@c"})"), "ab@c", "", ""},
      {"padding of two", MakeToken(R"({"email":"abc@d"})"), "abc@d", "", ""},
      {"two parts", "eyJ.eyJlbWFpbCI6ImFAYi5jIn0", "", "", ""},
      {"email is a number", MakeToken(R"({"iam_id":"id","email":5})"), "", "", ""},
      {"not an object", MakeToken(R"(["a@b.c"])"), "", "", ""},
      {"length one past a group", "h.eyJlbWFpbCI6ImFAYi5jIn0x.s", "", "", ""},
      {"standard alphabet", "h.eyJ+ZW1haWwiOiJhQGIuYyJ9.s", "", "", ""},
      {"empty", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir home;
    Errors errors;
    auto store = Store(home / "config.json", errors);
    store->SetIAMToken(c.token);
    EXPECT_EQ(store->UserEmail(), c.email);
    EXPECT_EQ(store->IAMID(), c.iamID);
    EXPECT_EQ(store->OvixAccountID(), c.ovix);
  }
}

TEST(QVConfig, PluginRepositories) {
  testsupport::TempDir home;
  // The file starts with only an old stamp, so seeing 0.2.0 afterwards shows that UnsetPluginRepo
  // saved even with no list and no match.
  WriteText(home / "config.json", R"({"SDKVersion": "0.1.0"})");
  Errors errors;
  auto store = Store(home / "config.json", errors);
  store->UnsetPluginRepo("none");
  EXPECT_EQ(ReadOrdered(home / "config.json")["SDKVersion"], "0.2.0") << "saved although nothing matched";
  // The multi-byte character has the same bytes in this name and in the query below. Only the
  // ASCII letters change case, which EqualFold matches.
  store->SetPluginRepo(
      {"Stra\xC3\x9F"
       "e",
       "first"});
  // "Main" and "main" both stay because SetPluginRepo appends; lookups return the earlier one.
  store->SetPluginRepo({"Main", "one"});
  store->SetPluginRepo({"main", "two"});
  EXPECT_EQ(store->PluginRepos().size(), 3u);
  ASSERT_TRUE(store->PluginRepo("MAIN"));
  EXPECT_EQ(store->PluginRepo("MAIN")->URL, "one");
  EXPECT_EQ(store
                ->PluginRepo("STRA\xC3\x9F"
                             "E")
                ->URL,
            "first");
  // A prefix does not match: names are compared whole, and these lengths differ.
  EXPECT_FALSE(store->PluginRepo("mai"));
  // Removes "Main", the first match, leaving the multi-byte entry first and "main" at index 1.
  store->UnsetPluginRepo("MAIN");
  ASSERT_EQ(store->PluginRepos().size(), 2u);
  EXPECT_EQ(store->PluginRepos()[1].URL, "two");
  // A second store reads the saved file and must see the same list.
  auto again = Store(home / "config.json", errors);
  EXPECT_EQ(again->PluginRepos(), store->PluginRepos());
}

// UnsetAPI and ClearSession each clear only their own fields.
TEST(QVConfig, ResetsKeepWhatTheyDoNotClear) {
  testsupport::TempDir home;
  Errors errors;
  auto store = Store(home / "config.json", errors);
  store->SetAPIEndpoint("https://api.example");
  store->SetIAMToken("token");
  store->SetAccount({"guid", "name", "owner"});
  store->UnsetAPI();
  EXPECT_TRUE(store->IsLoggedIn());
  EXPECT_EQ(store->CurrentAccount().GUID, "guid");
  EXPECT_FALSE(store->HasAPIEndpoint());
  store->SetAPIEndpoint("https://api.example");
  store->ClearSession();
  EXPECT_FALSE(store->IsLoggedIn());
  EXPECT_EQ(store->CurrentAccount(), models::Account{});
  EXPECT_EQ(store->APIEndpoint(), "https://api.example");
}

}  // namespace
}  // namespace sdk::core_config
