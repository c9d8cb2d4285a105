#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plugin/api/quarn_client.hpp"
#include "sdk/abort.hpp"
#include "sdk/plugin/plugin_context.hpp"
#include "sdk/skyvar/configuration/core_config/repository.hpp"
#include "tests/support/fake_service.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_home.hpp"

namespace quarn::api::testing {

/// The CRN of the instance the tests' client talks to.
inline constexpr char kCRN[] = "crn:v1:skyvar:public:quarnline-svcs:global:a/8d2f6c41:9b1e2f30::";

/// A service client as a run builds it: a plug-in context over a temporary
/// home holding `host`, every base and the IAM endpoint at the fake service.
class ClientFixture : public ::testing::Test {
 protected:
  ClientFixture() {
    env.Set("QUARN_API_ENDPOINT", fake.BaseUrl());
    env.Set("QUARN_RC_ENDPOINT", fake.BaseUrl());
    env.Set("QUARN_CATALOG_ENDPOINT", fake.BaseUrl());
    env.Set("IAM_ENDPOINT", fake.BaseUrl());
  }

  /// The client over the current host configuration, made on first use.
  QuarnClient& Client() {
    if (!client) {
      home.WriteHostConfig(host);
      auto repository = sdk::core_config::NewCoreConfigFromPath(
          home.ConfigDir() + "/.cf/config.json", home.ConfigFilePath(),
          [](const std::exception& e) { throw sdk::Abort(e.what()); });
      context = sdk::plugin::createPluginContext(home.PluginDir(), std::move(repository));
      client = NewQuarnClient(*context);
      client->SetQuarnEndpoint("quarnline-svcs");
    }
    return *client;
  }

  testsupport::ScopedEnv env;
  testsupport::FakeService fake;
  testsupport::TempHome home;
  testsupport::HostConfig host;
  std::unique_ptr<sdk::plugin::PluginContext> context;
  std::unique_ptr<QuarnClient> client;
};

}  // namespace quarn::api::testing
