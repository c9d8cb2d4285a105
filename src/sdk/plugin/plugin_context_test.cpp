/*
 * Tests how a plug-in context answers from the host file, from the Foundry file and from
 * environment variables, and how IAM and UAA token refreshes talk to a local HTTP server and save
 * their results. The fixture builds one context on first use, from two CountingPersistor objects
 * over files in a temporary home. Tests write their files first and then call Context(). A test
 * that needs a fresh read resets `context` between cases.
 */
#include "sdk/plugin/plugin_context.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "sdk/abort.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/authentication/errors.hpp"
#include "sdk/skyvar/configuration/core_config/store_testing.hpp"
#include "tests/support/local_http_server.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::plugin {
namespace {

// A host file, a Foundry file and a plug-in directory in a temporary home,
// behind a repository whose failures abort as in a real run.
class ContextTest : public ::testing::Test {
 protected:
  // Clears every name of the trace, colour, CLI-name and namespace variables, and IAM_ENDPOINT, so
  // values from the runner's environment cannot reach the expectations.
  ContextTest() {
    for (const auto* env :
         {&skyvar::EnvTrace, &skyvar::EnvColor, &skyvar::EnvCLIName, &skyvar::EnvPluginNamespace})
      for (const auto& name : env->names()) scopedEnv.Unset(name);
    scopedEnv.Unset("IAM_ENDPOINT");
  }

  void WriteHost(const std::string& text) { Write(hostPath, text); }
  void WriteCF(const std::string& text) { Write(cfPath, text); }

  // Built once and then reused, so every call in a test sees the same context and the same
  // persistors. The error handler throws Abort with the prefix "configuration error: ", which
  // stops the test the way a failing repository stops a run.
  PluginContext& Context() {
    if (!context) {
      auto repo = core_config::NewCoreConfigFromPersistor(cfFile, hostFile, [](const std::exception& e) {
        throw Abort("configuration error: " + std::string(e.what()));
      });
      context = createPluginContext(pluginPath, std::move(repo));
    }
    return *context;
  }

  testsupport::TempDir home;
  testsupport::ScopedEnv scopedEnv;
  std::string hostPath = home / "host/config.json";
  // The Foundry file lives in .cf under the host directory.
  std::string cfPath = home / "host/.cf/config.json";
  std::string pluginPath = home / "host/plugins/testplugin";
  // Each CountingPersistor records every save in `saved`, which lets a test count writes and parse
  // what was written.
  std::shared_ptr<core_config::testing::CountingPersistor> hostFile =
      std::make_shared<core_config::testing::CountingPersistor>(hostPath);
  std::shared_ptr<core_config::testing::CountingPersistor> cfFile =
      std::make_shared<core_config::testing::CountingPersistor>(cfPath);
  std::unique_ptr<PluginContext> context;

 private:
  // Creates the parent directory with mode 0700 before the atomic write with mode 0600, because a
  // test may write a file whose directory does not exist yet.
  static void Write(const std::string& path, const std::string& text) {
    file_helpers::MakeDirs(std::filesystem::path(path).parent_path().string(), 0700);
    file_helpers::WriteFileAtomic(path, text, 0600);
  }
};

TEST(CompareVersion, ComparesPartsAsNumbers) {
  struct Case {
    const char* first;
    const char* second;
    int want;
  };
  const Case cases[] = {
      {"0.2.0", "0.1.1", 1},   {"0.1.1", "0.1.1.0", 0},
      {"1.10", "1.9", 1},      {"", "0.1.1", -1},
      {"0.1.x", "0.1.0", 0},   {"0.1", "0.1.1", -1},
      {"1.-1", "1.0", -1},     {"+2", "2", 0},
      {"+-2", "0", 0},         {"99999999999999999999", "0", 0},
      {"0.0.2", "0.0.10", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(compareVersion(c.first, c.second), c.want) << '"' << c.first << "\" vs \"" << c.second << '"';
}

// SDKVersion 0.2.0 counts as recent: the endpoint comes from the host file, and the Foundry file
// is not even created.
TEST_F(ContextTest, APIEndpointOfARecentHostFileDoesNotTouchTheFoundryFile) {
  WriteHost(R"({"SDKVersion": "0.2.0", "APIEndpoint": "https://api.host"})");
  EXPECT_EQ(Context().APIEndpoint(), "https://api.host");
  EXPECT_TRUE(Context().HasAPIEndpoint());
  EXPECT_FALSE(std::filesystem::exists(cfPath));
}

// At 0.1.0 the host's APIEndpoint is ignored, and the Foundry file's Target is used.
TEST_F(ContextTest, APIEndpointOfAnOlderHostFileComesFromTheFoundryFile) {
  WriteHost(R"({"SDKVersion": "0.1.0", "APIEndpoint": "https://api.host"})");
  WriteCF(R"({"ConfigVersion": 3, "Target": "https://api.cf"})");
  EXPECT_EQ(Context().APIEndpoint(), "https://api.cf");
}

// A host file without SDKVersion is treated like an older one. With no Foundry file there is no
// endpoint, so the result is "" and HasAPIEndpoint is false.
TEST_F(ContextTest, HostFileWithoutVersionAndFoundryWithoutEndpointHasNoEndpoint) {
  WriteHost(R"({"APIEndpoint": "https://api.host"})");
  EXPECT_EQ(Context().APIEndpoint(), "");
  EXPECT_FALSE(Context().HasAPIEndpoint());
}

// The first name wins when it is set and not empty ("false" over "/tmp/trace.log"). Otherwise the
// second name is used when it is not empty. If both are empty or unset, the host's value comes
// back.
TEST_F(ContextTest, EnvironmentOverridesTraceAndColourOnlyWhenNotEmpty) {
  WriteHost(R"({"Trace": "true", "ColorEnabled": "false"})");
  struct Case {
    std::string current, older;  // the ORVANECLOUD_ and the SKYVAR_ value; "-" leaves it unset
    std::string want;            // "" expects the host's value
  };
  const Case cases[] = {
      {"-", "/tmp/trace.log", "/tmp/trace.log"},
      {"false", "/tmp/trace.log", "false"},
      {"", "", ""},
      {"-", "-", ""},
  };
  struct Setting {
    const skyvar::Env& env;
    // A pointer to a member getter, so that one loop checks Trace and ColorEnabled against the
    // same cases.
    std::string (PluginContext::*get)() const;
    std::string host;
  };
  const Setting settings[] = {{skyvar::EnvTrace, &PluginContext::Trace, "true"},
                              {skyvar::EnvColor, &PluginContext::ColorEnabled, "false"}};
  for (const auto& s : settings) {
    for (const auto& c : cases) {
      // Every case sets or unsets both names, so no value carries over from the previous case. The
      // context is not rebuilt, so these getters must read the environment on each call.
      testsupport::ScopedEnv env;
      const std::string* values[] = {&c.current, &c.older};
      for (std::size_t i = 0; i < 2; ++i) {
        if (*values[i] == "-")
          env.Unset(s.env.names()[i]);
        else
          env.Set(s.env.names()[i], *values[i]);
      }
      EXPECT_EQ((Context().*s.get)(), c.want.empty() ? s.host : c.want)
          << s.env.names()[0] << "=" << c.current << " " << s.env.names()[1] << "=" << c.older;
    }
  }
}

// The variables are set after the context exists and are still seen, so these values are read when
// asked for and never from the host file.
TEST_F(ContextTest, HostNameAndNamespaceComeOnlyFromTheEnvironment) {
  EXPECT_EQ(Context().CLIName(), "");
  EXPECT_EQ(Context().CommandNamespace(), "");
  scopedEnv.Set("SKYVAR_CLI", "zc");
  scopedEnv.Set("ORVANECLOUD_PLUGIN_NAMESPACE", "zc quarn");
  EXPECT_EQ(Context().CLIName(), "zc");
  EXPECT_EQ(Context().CommandNamespace(), "zc quarn");
}

TEST_F(ContextTest, HostSettingsPassThrough) {
  WriteHost(R"({"Locale": "de_DE", "CheckCLIVersionDisabled": true, "IAMToken": "Bearer a",
                "IAMRefreshToken": "r", "IAMEndpoint": "https://iam"})");
  EXPECT_EQ(Context().Locale(), "de_DE");
  // VersionCheckEnabled is the negation of the host's CheckCLIVersionDisabled.
  EXPECT_FALSE(Context().VersionCheckEnabled());
  EXPECT_EQ(Context().IAMToken(), "Bearer a");
  EXPECT_EQ(Context().IAMRefreshToken(), "r");
  EXPECT_EQ(Context().IAMEndpoint(), "https://iam");
}

TEST_F(ContextTest, PluginConfigIsOneObjectInThePluginDirectory) {
  EXPECT_EQ(Context().PluginDirectory(), pluginPath);
  // Each call returns the same object, and a Set writes config.json into the plug-in directory
  // straight away.
  EXPECT_EQ(&Context().PluginConfig(), &Context().PluginConfig());
  Context().PluginConfig().Set("k", "v");
  EXPECT_TRUE(std::filesystem::exists(pluginPath + "/config.json"));
}

// Runs `call` and returns the text of what it threw, checking the kind.
template <class Error, class F>
std::string ErrorText(F call) {
  // Returns "wrong kind: " plus the message for any other std::exception, and "no error" when
  // nothing throws, so one EXPECT_EQ reports all three outcomes.
  try {
    call();
  } catch (const Error& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("wrong kind: ") + e.what();
  }
  return "no error";
}

TEST_F(ContextTest, IAMRefreshStoresBothNewTokensInOneSave) {
  testsupport::LocalHttpServer iam;
  // The returned value is token_type, a space and access_token, so "Bearer" and "A2" give "Bearer
  // A2".
  iam.Answer(200, R"({"access_token":"A2","refresh_token":"R2","token_type":"Bearer"})");
  WriteHost(R"({"IAMEndpoint": ")" + iam.URL() + R"(", "IAMToken": "Bearer A1", "IAMRefreshToken": "R1"})");

  EXPECT_EQ(Context().RefreshIAMToken(), "Bearer A2");

  EXPECT_EQ(Context().IAMToken(), "Bearer A2");
  EXPECT_EQ(Context().IAMRefreshToken(), "R2");
  // Exactly one save: storing the two tokens with separate saves would fail here.
  ASSERT_EQ(hostFile->saved.size(), 1u);
  auto saved = nlohmann::json::parse(hostFile->saved[0]);
  EXPECT_EQ(saved["IAMToken"], "Bearer A2");
  EXPECT_EQ(saved["IAMRefreshToken"], "R2");
  ASSERT_EQ(iam.Requests().size(), 1u);
  EXPECT_EQ(iam.Requests()[0].target, "/identity/token");
  // The old refresh token R1 goes out as a form body to the host's IAMEndpoint joined with
  // /identity/token.
  EXPECT_EQ(iam.Requests()[0].body, "grant_type=refresh_token&refresh_token=R1&response_type=zudov_iam");
}

// IAM_ENDPOINT wins over the host's endpoint when it is not empty, and is
// joined to the token path as it is.
TEST_F(ContextTest, IAMRefreshEndpointChoice) {
  testsupport::LocalHttpServer iam;
  iam.Answer(200, R"({"access_token":"A2","refresh_token":"R2","token_type":"Bearer"})");
  struct Case {
    std::string env;   // "-" leaves IAM_ENDPOINT unset
    std::string host;  // the host's IAMEndpoint
    std::string target;
  };
  const std::string unused = "http://127.0.0.1:1";  // nothing listens there
  // Taken together, the cases show that a non-empty IAM_ENDPOINT beats the host's endpoint, which
  // points at a dead port. A trailing slash is kept, giving "//identity/token". An empty or unset
  // variable falls back to the host, whose path prefix "/base" is kept.
  const Case cases[] = {
      {iam.URL(), unused, "/identity/token"},
      {iam.URL() + "/", unused, "//identity/token"},
      {"", iam.URL(), "/identity/token"},
      {"-", iam.URL() + "/base", "/base/identity/token"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env + " over " + c.host);
    testsupport::ScopedEnv env;
    if (c.env == "-")
      env.Unset("IAM_ENDPOINT");
    else
      env.Set("IAM_ENDPOINT", c.env);
    // Rebuilt so that each case reads the host file it has just written.
    context.reset();
    WriteHost(R"({"IAMEndpoint": ")" + c.host + R"(", "IAMRefreshToken": "R1"})");
    // The server is shared by every case, so requests are counted from this case's start.
    auto before = iam.Requests().size();

    EXPECT_EQ(Context().RefreshIAMToken(), "Bearer A2");
    ASSERT_EQ(iam.Requests().size(), before + 1);
    EXPECT_EQ(iam.Requests().back().target, c.target);
  }
}

// An empty IAM_ENDPOINT and no host endpoint: the refresh throws before any request, the old token
// stays, and nothing is saved.
TEST_F(ContextTest, IAMRefreshWithoutEndpointFailsAndChangesNothing) {
  WriteHost(R"({"IAMToken": "Bearer A1", "IAMRefreshToken": "R1"})");
  scopedEnv.Set("IAM_ENDPOINT", "");
  EXPECT_EQ(ErrorText<std::runtime_error>([&] { Context().RefreshIAMToken(); }), "IAM endpoint is not set");
  EXPECT_EQ(Context().IAMToken(), "Bearer A1");
  EXPECT_TRUE(hostFile->saved.empty());
}

// A 400 answer becomes InvalidTokenError, with "Invalid token: " before the server's errorMessage,
// and leaves both tokens and the host file untouched.
TEST_F(ContextTest, RejectedIAMRefreshPassesTheErrorOnAndKeepsTheTokens) {
  testsupport::LocalHttpServer iam;
  iam.Answer(400, R"({"errorCode":"QVNIM0407E","errorMessage":"refresh token expired"})");
  scopedEnv.Set("IAM_ENDPOINT", iam.URL());
  WriteHost(R"({"IAMToken": "Bearer A1", "IAMRefreshToken": "R1"})");

  EXPECT_EQ(ErrorText<authentication::InvalidTokenError>([&] { Context().RefreshIAMToken(); }),
            "Invalid token: refresh token expired");
  EXPECT_EQ(Context().IAMToken(), "Bearer A1");
  EXPECT_EQ(Context().IAMRefreshToken(), "R1");
  EXPECT_TRUE(hostFile->saved.empty());
}

// The request goes to AuthorizationEndpoint plus "/oauth/token", with an empty scope. The result
// keeps the lowercase "bearer" from token_type, and both tokens land in the Foundry file with one
// save.
TEST_F(ContextTest, UAARefreshStoresBothNewTokensInTheFoundryFile) {
  testsupport::LocalHttpServer uaa;
  uaa.Answer(200, R"({"access_token":"U2","refresh_token":"UR2","token_type":"bearer"})");
  WriteCF(R"({"ConfigVersion": 3, "Target": "https://api.cf", "APIVersion": "3",
              "AuthorizationEndpoint": ")" +
          uaa.URL("/login") + R"(", "AccessToken": "bearer U1", "RefreshToken": "UR1"})");

  EXPECT_EQ(Context().CF().RefreshUAAToken(), "bearer U2");

  EXPECT_EQ(Context().CF().UAAToken(), "bearer U2");
  EXPECT_EQ(Context().CF().UAARefreshToken(), "UR2");
  EXPECT_EQ(cfFile->saved.size(), 1u);
  ASSERT_EQ(uaa.Requests().size(), 1u);
  EXPECT_EQ(uaa.Requests()[0].target, "/login/oauth/token");
  EXPECT_EQ(uaa.Requests()[0].body, "grant_type=refresh_token&refresh_token=UR1&scope=");
}

// Without a Target in the Foundry file the refresh fails with this message and saves nothing.
TEST_F(ContextTest, UAARefreshWithoutFoundryEndpointFails) {
  WriteCF(R"({"ConfigVersion": 3, "RefreshToken": "UR1"})");
  EXPECT_EQ(ErrorText<std::runtime_error>([&] { Context().CF().RefreshUAAToken(); }),
            "ZudovFoundry API endpoint is not set");
  EXPECT_TRUE(cfFile->saved.empty());
}

}  // namespace
}  // namespace sdk::plugin
