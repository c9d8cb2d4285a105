// overview end to end: instance resolution from the cache file, the service
// call, table and JSON output, and the token refresh on the way.
#include <gtest/gtest.h>

#include "plugin/context/context.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/iam_service.hpp"
#include "tests/support/instance_discovery.hpp"

namespace {

using quarn::context::CONTEXT_INSTANCE_KEY;
using testsupport::InstanceSpec;
using testsupport::ProcessResult;
using testsupport::RunOptions;

nlohmann::ordered_json Result() {
  return nlohmann::ordered_json::parse(R"({
    "zone": {"status": "active", "name": "example.com", "security": "enabled", "paused": false},
    "dns_record": {"count": 12},
    "load_balancer": {"monitor_count": 1, "pool_count": 2, "load_balancer_active_count": 3},
    "caching": {"edge_cache_ttl": 7200, "cache_browser_ttl": 7200, "development_mode": "off",
                "cache_level": "aggressive"},
    "pagerule": {"active_count": 4, "inactive_count": 1},
    "waf": {"status": "on"},
    "ssl": {"mode": "strict", "universal_ssl_certificate": "active", "dedicate_certificate_count": 5,
            "custom_upload_certificate_count": 6, "tls_1_2_only": "off", "tls_1_3": "on"},
    "firewall": {"security_level": "medium"},
    "routing": {"smart_routing": "on"},
    "plan_details": {"plan_name": "Standard & <Pro>", "days_remaining": 0}
  })");
}

nlohmann::ordered_json Envelope() {
  return {{"success", true},
          {"errors", nlohmann::ordered_json::array()},
          {"messages", nlohmann::ordered_json::array()},
          {"result", Result()}};
}

class OverviewE2E : public testsupport::E2ETest {
 protected:
  ProcessResult Host(const std::vector<std::string>& args) {
    return Run(args, RunOptions().Env("ORVANECLOUD_CLI", "ovc").Env("ORVANECLOUD_PLUGIN_NAMESPACE", "quarn"));
  }

  // The cache file of a user who ran "instance-set prod".
  void CacheWithContextInstance() {
    home_.WriteCache(quarn::context::EncodeCache(
        {{kProd.name, Make(kProd)}, {std::string(CONTEXT_INSTANCE_KEY), Make(kProd)}}));
  }

  static std::string OverviewPath(const std::string& zone) {
    return "/v2/" + testsupport::InstanceCrn(kProd) + "/zones/" + testsupport::PercentEncode(zone) +
           "/overview";
  }

  static inline const InstanceSpec kProd{"prod"};
  static quarn::models::Instance Make(const InstanceSpec& spec) {
    return quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(spec, "c1"));
  }
};

TEST_F(OverviewE2E, InstanceSetThenOverviewUsesTheCachedInstanceWithoutDiscovery) {
  testsupport::ServeInstances(fake_, {{"c1", {{kProd, {"other"}}}}});
  ProcessResult set = Host({"instance-set", "prod"});
  ASSERT_EQ(set.exit_status, 0) << set;
  const size_t discovery = fake_.Requests().size();

  fake_.On("GET", OverviewPath("z 1")).Query("").RespondJson(Envelope());
  ProcessResult r = Host({"overview", "z 1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(fake_.Requests().size(), discovery + 1) << fake_.Describe();
  EXPECT_TRUE(
      r.out.starts_with("Retrieving overview information for domain 'z 1' ...\nOK\n"
                        "                                  \n"
                        "Service Details                   \n"
                        "    Domain Name                example.com   \n"))
      << r.out;
  EXPECT_NE(r.out.find("    Smart Routing              On   \n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST_F(OverviewE2E, JsonOutputIsTheResultRecordAlone) {
  CacheWithContextInstance();
  fake_.On("GET", OverviewPath("z1")).RespondJson(Envelope());

  ProcessResult r = Host({"overview", "z1", "--output", "json"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // Absent blocks and empty members marked to be left out are left out.
  EXPECT_EQ(r.out, R"({
    "zone": {
        "status": "active",
        "name": "example.com",
        "security": "enabled",
        "paused": false
    },
    "dns_record": {
        "count": 12
    },
    "load_balancer": {
        "monitor_count": 1,
        "pool_count": 2,
        "load_balancer_active_count": 3
    },
    "caching": {
        "edge_cache_ttl": 7200,
        "cache_browser_ttl": 7200,
        "development_mode": "off",
        "cache_level": "aggressive"
    },
    "pagerule": {
        "active_count": 4,
        "inactive_count": 1
    },
    "waf": {
        "status": "on"
    },
    "ssl": {
        "mode": "strict",
        "universal_ssl_certificate": "active",
        "dedicate_certificate_count": 5,
        "custom_upload_certificate_count": 6,
        "tls_1_2_only": "off",
        "tls_1_3": "on"
    },
    "firewall": {
        "security_level": "medium"
    },
    "routing": {
        "smart_routing": "on"
    },
    "plan_details": {
        "plan_name": "Standard \u0026 \u003cPro\u003e"
    }
}
)");
}

// Each fails before the overview is asked for; none writes a cache file
// that was not there.
TEST_F(OverviewE2E, FailuresBeforeTheRequest) {
  struct Case {
    const char* name;
    bool cached;
    std::vector<std::string> args;
    std::string out;
    size_t discoveries;
  };
  const Case cases[] = {
      {"no context instance",
       false,
       {"overview", "z1"},
       "FAILED\nContext instance is not set yet. Use 'ovc quarn instance-set' to set the context instance "
       "before running commands.\n\n",
       0},
      {"no domain id", true, {"overview"}, "FAILED\nIncorrect Usage. 'DNS_DOMAIN_ID' is required.\n\n", 0},
      {"two domain ids", true, {"overview", "z1", "z2"}, "FAILED\nIncorrect Usage. Too many inputs.\n\n", 0},
      {"unknown output",
       true,
       {"overview", "z1", "--output", "table"},
       "FAILED\nUnknow output format, only JSON is supported now.\n\n",
       0},
      {"unknown instance", false, {"overview", "-i", "nope"}, "FAILED\nInstance nope does not exist.\n\n", 1},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(home_.PluginDir());
    if (c.cached) CacheWithContextInstance();
    if (c.discoveries) testsupport::ServeInstances(fake_, {{"c1", {{kProd}}}});
    const size_t before = fake_.Requests().size();

    ProcessResult r = Host(c.args);

    EXPECT_EQ(r.exit_status, 1) << c.name << "\n" << r;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(fake_.Requests().size() - before, 2 * c.discoveries) << c.name << "\n" << fake_.Describe();
    if (!c.cached && !c.discoveries) {
      EXPECT_FALSE(home_.Exists(home_.CachePath())) << c.name;
    }
  }
}

TEST_F(OverviewE2E, AnExpiredTokenIsRefreshedOnce) {
  CacheWithContextInstance();
  testsupport::IamTokenEndpoint iam(fake_, testsupport::kInitialRefreshToken, 1);
  iam.RejectStaleTokens();
  fake_.On("GET", OverviewPath("z1")).RespondJson(Envelope());

  ProcessResult r = Host({"overview", "z1", "--output", "JSON"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(iam.refreshes(), 1);
  EXPECT_TRUE(r.out.starts_with("{\n    \"zone\": {")) << r.out;
  auto answered = fake_.Requests("GET", OverviewPath("z1"));
  ASSERT_FALSE(answered.empty());
  EXPECT_EQ(answered.back().Header("Authorization"), iam.token());
  EXPECT_EQ(answered.back().Header("X-AUTH-USER-TOKEN"), iam.token());
  // The new tokens are stored for the next run.
  EXPECT_NE(home_.ReadFile(home_.ConfigFilePath()).find(iam.refresh_token()), std::string::npos);
}

}  // namespace
