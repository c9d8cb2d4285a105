#include "sdk/plugin/plugin_context.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "sdk/abort.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::plugin {
namespace {

// A host file, a Foundry file and a plug-in directory in a temporary home,
// behind a repository whose failures abort as in a real run.
class ContextTest : public ::testing::Test {
 protected:
  ContextTest() {
    for (const auto* env :
         {&skyvar::EnvTrace, &skyvar::EnvColor, &skyvar::EnvCLIName, &skyvar::EnvPluginNamespace})
      for (const auto& name : env->names()) scopedEnv.Unset(name);
    scopedEnv.Unset("IAM_ENDPOINT");
  }

  void WriteHost(const std::string& text) { Write(hostPath, text); }
  void WriteCF(const std::string& text) { Write(cfPath, text); }

  PluginContext& Context() {
    if (!context) {
      auto repo = core_config::NewCoreConfigFromPath(cfPath, hostPath, [](const std::exception& e) {
        throw Abort("configuration error: " + std::string(e.what()));
      });
      context = createPluginContext(pluginPath, std::move(repo));
    }
    return *context;
  }

  testsupport::TempDir home;
  testsupport::ScopedEnv scopedEnv;
  std::string hostPath = home / "host/config.json";
  std::string cfPath = home / "host/.cf/config.json";
  std::string pluginPath = home / "host/plugins/testplugin";
  std::unique_ptr<PluginContext> context;

 private:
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

TEST_F(ContextTest, APIEndpointOfARecentHostFileDoesNotTouchTheFoundryFile) {
  WriteHost(R"({"SDKVersion": "0.2.0", "APIEndpoint": "https://api.host"})");
  EXPECT_EQ(Context().APIEndpoint(), "https://api.host");
  EXPECT_TRUE(Context().HasAPIEndpoint());
  EXPECT_FALSE(std::filesystem::exists(cfPath));
}

TEST_F(ContextTest, APIEndpointOfAnOlderHostFileComesFromTheFoundryFile) {
  WriteHost(R"({"SDKVersion": "0.1.0", "APIEndpoint": "https://api.host"})");
  WriteCF(R"({"ConfigVersion": 3, "Target": "https://api.cf"})");
  EXPECT_EQ(Context().APIEndpoint(), "https://api.cf");
}

TEST_F(ContextTest, HostFileWithoutVersionAndFoundryWithoutEndpointHasNoEndpoint) {
  WriteHost(R"({"APIEndpoint": "https://api.host"})");
  EXPECT_EQ(Context().APIEndpoint(), "");
  EXPECT_FALSE(Context().HasAPIEndpoint());
}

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
    std::string (PluginContext::*get)() const;
    std::string host;
  };
  const Setting settings[] = {{skyvar::EnvTrace, &PluginContext::Trace, "true"},
                              {skyvar::EnvColor, &PluginContext::ColorEnabled, "false"}};
  for (const auto& s : settings) {
    for (const auto& c : cases) {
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
  EXPECT_FALSE(Context().VersionCheckEnabled());
  EXPECT_EQ(Context().IAMToken(), "Bearer a");
  EXPECT_EQ(Context().IAMRefreshToken(), "r");
  EXPECT_EQ(Context().IAMEndpoint(), "https://iam");
}

TEST_F(ContextTest, PluginConfigIsOneObjectInThePluginDirectory) {
  EXPECT_EQ(Context().PluginDirectory(), pluginPath);
  EXPECT_EQ(&Context().PluginConfig(), &Context().PluginConfig());
  Context().PluginConfig().Set("k", "v");
  EXPECT_TRUE(std::filesystem::exists(pluginPath + "/config.json"));
}

}  // namespace
}  // namespace sdk::plugin
