/*
 * Tests OverviewV2 display and JSON, starting from a base document that each test copies, edits
 * and decodes with FromJSON. The checks cover display words from the maps and the fallback to raw
 * values. They also cover the choice of Service Mode row, the condition for the maintenance
 * notice, and JSON omissions and key order.
 */
#include "plugin/models/zone_overview.hpp"

#include <gtest/gtest.h>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// The base has no routing or service_maintenance and sets days_remaining to 0, so all three are
// absent from its view and JSON.
utils::Value Base() {
  return utils::Value::parse(R"({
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
    "plan_details": {"plan_name": "Standard", "days_remaining": 0}
  })");
}

OverviewV2 Overview(const utils::Value& j) {
  return FromJSON<OverviewV2>(j);
}

TEST(ZoneOverviewTest, ShowsTheFourGroupsWithTheirDisplayWords) {
  // The zone is neither paused nor under attack, so no Service Mode row appears, and there are no
  // routing rows. Mapped values turn into words, for example "strict" into "End-to-end CA signed"
  // and 7200 into "2 hours".
  EXPECT_EQ(Shown(Overview(Base())),
            "                                  \n"
            "Service Details                   \n"
            "    Domain Name                example.com   \n"
            "    Status                     Active   \n"
            "    Service Plan               Standard   \n"
            "Security                          \n"
            "    Web Application Firewall   On   \n"
            "    TLS Mode                   End-to-end CA signed   \n"
            "    Dedicated Certificates     5   \n"
            "    Custom Certificates        6   \n"
            "Performance                       \n"
            "    Page Rules                 4   \n"
            "    Browser Expiration         2 hours   \n"
            "    Caching Level              Query string dependent   \n"
            "Reliability                       \n"
            "    DNS Records                12   \n"
            "    DNS Security               Enabled   \n"
            "    Load Balancers             3   \n");
}

// Values outside their maps are shown as received. A routing block with only smart_routing shows
// Tiered Caching blank.
TEST(ZoneOverviewTest, ValuesOutsideTheMapsAreShownAsReceived) {
  auto j = Base();
  j["zone"]["status"] = "moved";
  j["caching"]["cache_browser_ttl"] = 60;
  j["ssl"]["mode"] = "custom";
  j["routing"] = {{"smart_routing", "on"}};
  auto shown = Shown(Overview(j));
  for (const char* row :
       {"    Status                     moved   \n", "    Browser Expiration         60   \n",
        "    TLS Mode                   custom   \n", "    Smart Routing              On   \n",
        "    Tiered Caching                \n"})
    EXPECT_NE(shown.find(row), std::string::npos) << row << shown;
  // Routing rows stay inside Performance, ahead of the Reliability heading.
  EXPECT_LT(shown.find("Smart Routing"), shown.find("Reliability"));
}

TEST(ZoneOverviewTest, ServiceModeRow) {
  struct Case {
    bool paused;
    const char* level;
    const char* row;  // nullptr: no row
  };
  // Paused wins even when under attack, the level must match "under_attack" exactly, and any other
  // level adds no row.
  const Case cases[] = {
      {true, "under_attack",
       "Service Mode                   Pause service is active.   \n"
       "                               Security and performance functions disabled.   \n"},
      {false, "under_attack",
       "Service Mode                   Defense mode is active.   \n"
       "                               DDoS protection and visitor security procedures increased.   \n"},
      {false, "Under_Attack", nullptr},
      {false, "high", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    auto j = Base();
    j["zone"]["paused"] = c.paused;
    j["firewall"]["security_level"] = c.level;
    auto shown = Shown(Overview(j));
    // Drops the table's blank header line, so the check starts at the first real row.
    auto second = shown.substr(shown.find('\n') + 1);
    if (c.row) {
      EXPECT_TRUE(second.starts_with(c.row)) << shown;
    } else {
      EXPECT_TRUE(second.starts_with("Service Details")) << shown;
    }
  }
}

// A maintenance block without a message prints no notice, so the output begins with the table's
// space-padded header line.
TEST(ZoneOverviewTest, MaintenanceNoticeOnlyWithAMessage) {
  auto j = Base();
  j["service_maintenance"] = {{"start_time", "s"}, {"end_time", "e"}};
  EXPECT_TRUE(Shown(Overview(j)).starts_with("    ")) << Shown(Overview(j));  // the table's header line

  j["service_maintenance"] = {{"message", "Upgrade <soon>"}};
  // Missing times leave "From  To " with both values empty.
  EXPECT_TRUE(Shown(Overview(j)).starts_with("Upgrade <soon>\nFrom  To \n")) << Shown(Overview(j));
}

// The base writes exactly these keys in field order and drops days_remaining 0. edge_cache_ttl is
// still written, though it is never shown.
TEST(ZoneOverviewTest, JSONLeavesOutAbsentBlocksAndZeroDays) {
  auto base = ToJSON(Overview(Base()));
  std::vector<std::string> keys;
  for (auto it = base.begin(); it != base.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"zone", "dns_record", "load_balancer", "caching", "pagerule",
                                            "waf", "ssl", "firewall", "plan_details"}));
  EXPECT_FALSE(base["plan_details"].contains("days_remaining"));
  EXPECT_EQ(base["caching"]["edge_cache_ttl"], 7200);  // not shown, still written

  auto j = Base();
  j["routing"] = {{"smart_routing", "on"}};
  j["service_maintenance"] = {{"message", "m"}};
  j["plan_details"]["days_remaining"] = 3;
  auto full = ToJSON(Overview(j));
  EXPECT_EQ(full["routing"], (utils::Value{{"smart_routing", "on"}}));
  EXPECT_EQ(full["service_maintenance"], (utils::Value{{"message", "m"}}));
  EXPECT_EQ(full["plan_details"]["days_remaining"], 3);
  // service_maintenance comes last, following the order of Field entries in JsonFields.
  EXPECT_EQ(std::prev(full.end()).key(), "service_maintenance");
}

}  // namespace
}  // namespace quarn::models
