// The range application and range analytics commands end to end: the real
// binary against the fake service, with the context instance in the cache file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plugin/context/context.hpp"
#include "plugin/models/instance.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/instance_discovery.hpp"

namespace {

using nlohmann::ordered_json;
using testsupport::ProcessResult;

class RangeAppE2E : public testsupport::E2ETest {
 protected:
  RangeAppE2E() {
    auto instance = quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(kSpec, "c1"));
    home_.WriteCache(quarn::context::EncodeCache(
        {{kSpec.name, instance}, {std::string(quarn::context::CONTEXT_INSTANCE_KEY), instance}}));
  }

  static std::string Zone() { return "/v1/" + testsupport::InstanceCrn(kSpec) + "/zones/z1"; }
  /// The zone's applications path; an id is one encoded segment.
  static std::string Apps(const std::string& id = "") {
    return id.empty() ? Zone() + "/range/apps" : Zone() + "/range/apps/" + testsupport::PercentEncode(id);
  }

  static inline const testsupport::InstanceSpec kSpec{"range-e2e"};
};

using testsupport::Answer;

const ordered_json kDirectApp = {
    {"id", "app-1"},
    {"protocol", "tcp/22"},
    {"dns", {{"type", "CNAME"}, {"name", "ssh.example.com"}}},
    {"origin_direct", {"tcp://192.0.2.1:22", "tcp://192.0.2.2:22"}},
    {"proxy_protocol", true},
    {"ip_firewall", false},
    {"created_on", "2024-01-02T03:04:05Z"},
    {"modified_on", "2024-01-03T03:04:05Z"},
};

const ordered_json kLbApp = {
    {"id", "app-2"},
    {"protocol", "tcp/3389"},
    {"dns", {{"type", "CNAME"}, {"name", "rdp.example.com"}}},
    {"origin_dns", {{"name", "lb.example.com"}}},
    {"origin_port", 3389},
    {"proxy_protocol", false},
    {"ip_firewall", true},
    {"created_on", "2024-01-02T03:04:05Z"},
    {"modified_on", "2024-01-03T03:04:05Z"},
};

// An application as a service sends it that leaves out both switches.
const ordered_json kBareApp = {
    {"id", "app-3"},
    {"protocol", "tcp/3389"},
    {"dns", {{"type", "CNAME"}, {"name", "rdp.example.com"}}},
    {"origin_dns", {{"name", "lb.example.com"}}},
    {"origin_port", 3389},
};

const char* const kDirectView =
    "                    \n"
    "ID               app-1   \n"
    "Name             ssh.example.com   \n"
    "Edge Port        tcp/22   \n"
    "Origin              \n"
    "                 tcp://192.0.2.1:22   \n"
    "                 tcp://192.0.2.2:22   \n"
    "Proxy Protocol   On   \n"
    "IP Firewall      Off   \n"
    "Created On       2024-01-02T03:04:05Z   \n"
    "Modified On      2024-01-03T03:04:05Z   \n";

TEST_F(RangeAppE2E, CreateFromOptionsSendsAFixedMemberOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string body;
  };
  const Case cases[] = {
      {"defaults: edge port 22, switches off",
       {"--name", "ssh.example.com", "--origin-direct", "192.0.2.1:22"},
       R"({"protocol":"tcp/22","dns":{"type":"CNAME","name":"ssh.example.com"},)"
       R"("origin_direct":["tcp://192.0.2.1:22"],"proxy_protocol":false,"ip_firewall":false})"},
      {"two direct origins in order, switches on",
       {"--origin-direct", "192.0.2.2:22", "--name", "n", "--edge-port", "2222", "--origin-direct",
        "192.0.2.1:22", "--proxy-protocol", "on", "--ip-firewall", "on"},
       R"({"protocol":"tcp/2222","dns":{"type":"CNAME","name":"n"},)"
       R"("origin_direct":["tcp://192.0.2.2:22","tcp://192.0.2.1:22"],"proxy_protocol":true,"ip_firewall":true})"},
      {"a load balancer on the default port",
       {"--name", "n", "--origin-lb-name", "lb.example.com"},
       R"({"protocol":"tcp/22","dns":{"type":"CNAME","name":"n"},"origin_dns":{"name":"lb.example.com"},)"
       R"("origin_port":22,"proxy_protocol":false,"ip_firewall":false})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.On("POST", Apps()).RespondJson(Answer(kDirectApp));
    std::vector<std::string> args = {"range-app-create", "z1"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    ProcessResult r = Run(args);

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(fake_.Requests().back().body, c.body);
    EXPECT_EQ(r.out, std::string("\nCreating range application for domain 'z1' ...\nOK\n") + kDirectView);
  }
}

TEST_F(RangeAppE2E, CreateFromJsonSendsItByteForByteAndIgnoresTheOptions) {
  const std::string json =
      "{ \"protocol\": \"tcp/22\", \"dns\": {\"type\": \"CNAME\", \"name\": \"n\"},\n"
      "  \"origin_dns\": {\"name\": \"lb\"}, \"origin_port\": 22, \"extra\": 1.50 }";
  fake_.On("POST", Apps()).RespondJson(Answer(kLbApp));

  ProcessResult r = Run({"range-app-create", "z1", "-s", json, "--name", "ignored", "--proxy-protocol", "bad",
                         "--output", "json"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(fake_.Requests().back().body, json);
  auto printed = ordered_json::parse(r.out);
  EXPECT_EQ(printed["origin_port"], 3389);
  EXPECT_EQ(printed["origin_dns"]["name"], "lb.example.com");
  EXPECT_FALSE(printed.contains("origin_direct"));
}

TEST_F(RangeAppE2E, RefusedRecordsSendNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"range-app-create", "z1", "--origin-direct", "192.0.2.1:22"},
       "\nFAILED\nMissing name for the spectrum app."},
      {{"range-app-create", "z1", "--name", "n"},
       "\nFAILED\nMissing origin settings, at least one of direct origin or lb setting should be given."},
      {{"range-app-create", "z1", "--name", "n", "--origin-direct", "a:1", "--origin-lb-name", "lb"},
       "\nFAILED\nCan not have lb setting and direct origin setting together."},
      {{"range-app-create", "z1", "--name", "n", "--origin-lb-name", "lb", "--origin-lb-port", "0"},
       "\nFAILED\nMissing origin lb port value."},
      {{"range-app-create", "z1", "--name", "n", "--origin-direct", "a:1", "--proxy-protocol", "On"},
       "\nFAILED\nValid values for \"proxy-protocol\" are \"on\", \"off\"."},
      {{"range-app-create", "z1", "--name", "n", "--origin-direct", "a:1", "--edge-port", "0",
        "--ip-firewall", "no"},
       "\nFAILED\nValid values for \"ip-firewall\" are \"on\", \"off\"."},
      {{"range-app-create", "z1", "-s", R"({"protocol":"tcp/","dns":{"name":"n"}})"},
       "{\"protocol\":\"tcp/\",\"dns\":{\"name\":\"n\"}}\nFAILED\nWrong edge port configuration."},
      {{"range-app-update", "z1", "app-1"}, "FAILED\nAt least one option is needed."},
      {{"range-app-create", "z1", "-s", "{}", "-j", "f.json"},
       "FAILED\nIncorrect Usage. Can't have 'json-str' and 'json-file' at the same time."},
      {{"range-app", "z1"}, "FAILED\nIncorrect Usage. 'DNS_DOMAIN_ID' and 'APP_ID' are both required."},
      {{"range-app-delete", "z1", "a", "b"}, "FAILED\nIncorrect Usage. Too many inputs."},
      {{"range-apps", "--output", "yaml", "z1"}, "FAILED\nUnknow output format, only JSON is supported now."},
      {{"range-analytics"}, "FAILED\nIncorrect Usage. 'DNS_DOMAIN_ID' is required."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, c.out + "\n\n");
  }
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(RangeAppE2E, UpdatePutsTheFetchedRecordWithWhatTheOptionsChange) {
  struct Case {
    const char* name;
    const ordered_json& fetched;
    std::vector<std::string> options;
    std::string body;
  };
  const Case cases[] = {
      {"a switch alone keeps name, origin and the other switch",
       kLbApp,
       {"--proxy-protocol", "on"},
       R"({"protocol":"tcp/3389","dns":{"type":"CNAME","name":"rdp.example.com"},)"
       R"("origin_dns":{"name":"lb.example.com"},"origin_port":3389,"proxy_protocol":true,"ip_firewall":true})"},
      {"a new load-balancer name keeps the fetched port",
       kLbApp,
       {"--origin-lb-name", "lb2.example.com"},
       R"({"protocol":"tcp/3389","dns":{"type":"CNAME","name":"rdp.example.com"},)"
       R"("origin_dns":{"name":"lb2.example.com"},"origin_port":3389,"proxy_protocol":false,"ip_firewall":true})"},
      {"a port alone changes the load balancer's",
       kLbApp,
       {"--origin-lb-port", "8080"},
       R"({"protocol":"tcp/3389","dns":{"type":"CNAME","name":"rdp.example.com"},)"
       R"("origin_dns":{"name":"lb.example.com"},"origin_port":8080,"proxy_protocol":false,"ip_firewall":true})"},
      {"direct origins drop the load balancer and its port",
       kLbApp,
       {"--origin-direct", "192.0.2.7:3389", "--name", "new.example.com"},
       R"({"protocol":"tcp/3389","dns":{"type":"CNAME","name":"new.example.com"},)"
       R"("origin_direct":["tcp://192.0.2.7:3389"],"proxy_protocol":false,"ip_firewall":true})"},
      {"direct to a load balancer with a port",
       kDirectApp,
       {"--origin-lb-name", "lb.example.com", "--origin-lb-port", "22", "--ip-firewall", "on"},
       R"({"protocol":"tcp/22","dns":{"type":"CNAME","name":"ssh.example.com"},)"
       R"("origin_dns":{"name":"lb.example.com"},"origin_port":22,"proxy_protocol":true,"ip_firewall":true})"},
      // A switch the application leaves out is sent as the option gives
      // it, also "off"; one no option names stays left out.
      {"switched off where the application has no switch",
       kBareApp,
       {"--proxy-protocol", "off", "--ip-firewall", "off"},
       R"({"protocol":"tcp/3389","dns":{"type":"CNAME","name":"rdp.example.com"},)"
       R"("origin_dns":{"name":"lb.example.com"},"origin_port":3389,"proxy_protocol":false,"ip_firewall":false})"},
      {"one switched on where the application has neither",
       kBareApp,
       {"--ip-firewall", "on"},
       R"({"protocol":"tcp/3389","dns":{"type":"CNAME","name":"rdp.example.com"},)"
       R"("origin_dns":{"name":"lb.example.com"},"origin_port":3389,"ip_firewall":true})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.On("GET", Apps("app/1")).RespondJson(Answer(c.fetched));
    fake_.On("PUT", Apps("app/1")).RespondJson(Answer(kDirectApp));
    std::vector<std::string> args = {"range-app-update", "z1", "app/1"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    ProcessResult r = Run(args);

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(fake_.Requests().back().body, c.body);
    EXPECT_EQ(r.out,
              std::string("Updating range application 'app/1' for domain 'z1' ...\nOK\n") + kDirectView);
  }
}

TEST_F(RangeAppE2E, UpdateSendsBackWhatTheProgramDoesNotKnow) {
  // An application as a newer service sends it: TLS termination, edge IPs,
  // a DNS record and a load balancer with settings of their own.
  const std::string fetched =
      R"({"id":"app-2","protocol":"tcp/3389","dns":{"type":"CNAME","name":"rdp.example.com","ttl":60},)"
      R"("origin_dns":{"name":"lb.example.com","type":"A"},"origin_port":3389,"tls":"full",)"
      R"("edge_ips":{"type":"dynamic","connectivity":"all"},"proxy_protocol":false,"ip_firewall":true,)"
      R"("created_on":"2024-01-02T03:04:05Z","modified_on":"2024-01-03T03:04:05Z"})";
  fake_.On("GET", Apps("app-2"))
      .Respond(testsupport::Response::Text(R"({"success":true,"result":)" + fetched + "}", 200,
                                           "application/json"));
  fake_.On("PUT", Apps("app-2")).RespondJson(Answer(kLbApp));

  ProcessResult r = Run({"range-app-update", "z1", "app-2", "--name", "new.example.com", "--origin-lb-name",
                         "lb2.example.com", "--origin-lb-port", "3390", "--proxy-protocol", "on"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(
      fake_.Requests("PUT", Apps("app-2"))[0].body,
      R"({"protocol":"tcp/3389","dns":{"type":"CNAME","name":"new.example.com","ttl":60},)"
      R"("origin_dns":{"name":"lb2.example.com","type":"A"},"origin_port":3390,"tls":"full",)"
      R"("edge_ips":{"type":"dynamic","connectivity":"all"},"proxy_protocol":true,"ip_firewall":true})");

  // An answer without an application is not sent back as an empty one.
  fake_.On("GET", Apps("app-2")).RespondJson({{"success", true}});
  ProcessResult none = Run({"range-app-update", "z1", "app-2", "--proxy-protocol", "on"});
  EXPECT_EQ(none.exit_status, 1) << none;
  EXPECT_EQ(none.out, "FAILED\njson: cannot unmarshal null into value of type RangeApp\n\n");
  EXPECT_EQ(fake_.Requests("PUT", Apps("app-2")).size(), 1u) << fake_.Describe();
}

TEST_F(RangeAppE2E, UpdateRefusesARecordTheServiceWouldNotTakeAndSendsNoPut) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string error;
  };
  const Case cases[] = {
      {"direct to a load balancer without a port",
       {"--origin-lb-name", "lb.example.com"},
       "Missing origin lb port value."},
      {"a port alone on direct origins", {"--origin-lb-port", "22"}, "Missing origin lb name value."},
      {"both origin kinds",
       {"--origin-lb-name", "lb", "--origin-direct", "a:1"},
       "Can not have lb setting and direct origin setting together."},
      {"a switch outside on and off",
       {"--ip-firewall", "true"},
       "Valid values for \"ip-firewall\" are \"on\", \"off\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.On("GET", Apps("app-1")).RespondJson(Answer(kDirectApp));
    std::vector<std::string> args = {"range-app-update", "z1", "app-1"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    ProcessResult r = Run(args);

    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\n" + c.error + "\n\n");
  }
  EXPECT_TRUE(fake_.Requests("PUT", Apps("app-1")).empty()) << fake_.Describe();
}

TEST_F(RangeAppE2E, ShowListAndDelete) {
  fake_.On("GET", Apps("app-1")).RespondJson(Answer(kDirectApp));
  auto list = Answer({kDirectApp, kLbApp});
  list["result_info"] = {{"page", 1}, {"per_page", 20}, {"count", 2}, {"total_count", 2}};
  fake_.On("GET", Apps()).RespondJson(list);
  fake_.On("DELETE", Apps("app-1")).Respond(200, "");

  ProcessResult show = Run({"range-app", "z1", "app-1"});
  ProcessResult apps = Run({"range-apps", "z1"});
  ProcessResult del = Run({"range-app-delete", "z1", "app-1"});

  ASSERT_EQ(show.exit_status, 0) << show;
  EXPECT_EQ(show.out,
            std::string("Getting range application 'app-1' for domain 'z1' ...\nOK\n") + kDirectView);
  ASSERT_EQ(apps.exit_status, 0) << apps;
  // The direct origins stand one per line in their cell, under the empty header of their own table.
  EXPECT_EQ(apps.out,
            "Getting range applications for domain 'z1' ...\n"
            "OK\n"
            "ID      Name              Edge Port   Proxy Protocol   IP Firewall   Origin   \n"
            "app-1   ssh.example.com   tcp/22      On               Off                 \n"
            "                                                                     tcp://192.0.2.1:22      \n"
            "                                                                     tcp://192.0.2.2:22      \n"
            "app-2   rdp.example.com   tcp/3389    Off              On            lb.example.com:3389   \n");
  ASSERT_EQ(del.exit_status, 0) << del;
  EXPECT_EQ(del.out, "Deleting range application 'app-1' for domain 'z1' ...\nOK\n");
}

TEST_F(RangeAppE2E, AServiceErrorFollowsTheProgressLineWithoutOk) {
  fake_.On("GET", Apps()).Respond(403, R"({"success":false,"errors":[{"code":1,"message":"not entitled"}]})");

  ProcessResult r = Run({"range-apps", "z1"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.starts_with("Getting range applications for domain 'z1' ...\nFAILED\n")) << r.out;
  EXPECT_NE(r.out.find("not entitled"), std::string::npos) << r.out;
}

TEST_F(RangeAppE2E, AnalyticsSummary) {
  fake_.On("GET", Zone() + "/range/analytics/events/summary")
      .Query("dimensions=event&metrics=count%2CbytesIngress&sort=%2Bcount")
      .RespondJson(Answer({{"rows", 2},
                           {"data",
                            {{{"dimensions", {"connect"}}, {"metrics", {10, 2048.5}}},
                             {{"dimensions", {"disconnect"}}, {"metrics", {9, 3.5}}}}},
                           {"query", {{"dimensions", {"event"}}, {"metrics", {"count", "bytesIngress"}}}}}));

  ProcessResult r = Run({"range-analytics", "z1", "--metrics", "count,bytesIngress", "--dimensions", "event",
                         "--sort", "+count", "--time-delta", "hour"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "Get range analytics for domain 'z1' ...\n"
            "OK\n"
            "event        count   bytesIngress   \n"
            "connect      10      2048   \n"
            "disconnect   9       4   \n");
}

TEST_F(RangeAppE2E, AnalyticsByTime) {
  fake_.On("GET", Zone() + "/range/analytics/events/bytime")
      .Query("since=2024-01-01T00%3A00%3A00%2B01%3A00&time_delta=dekaminutes")
      .Times(2)
      .RespondJson(Answer({{"data", {{{"dimensions", {"app-1"}}, {"metrics", {{1, 2}, {0.5, 1.5}}}}}},
                           {"query", {{"dimensions", {"appID"}}, {"metrics", {"count", "durationAvg"}}}},
                           {"time_intervals", ordered_json::array({ordered_json::array({"t0", "t1"}),
                                                                   ordered_json::array({"t1", "t2"})})}}));

  ProcessResult r = Run({"range-analytics", "z1", "--bytime", "--time-delta", "dekaminutes", "--since",
                         "2024-01-01T00:00:00+01:00"});
  ProcessResult json = Run({"range-analytics", "z1", "--bytime", "--time-delta", "dekaminutes", "--since",
                            "2024-01-01T00:00:00+01:00", "--output", "JSON"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "Get range analytics for domain 'z1' ...\n"
            "OK\n"
            "\n\nSince: t0, Until: t1\n"
            "appID   count   durationAvg   \n"
            "app-1   1       0   \n"
            "\n\nSince: t1, Until: t2\n"
            "appID   count   durationAvg   \n"
            "app-1   2       2   \n");
  ASSERT_EQ(json.exit_status, 0) << json;
  auto printed = ordered_json::parse(json.out);
  EXPECT_EQ(printed["time_intervals"][1][0], "t1");
  EXPECT_EQ(printed["data"][0]["metrics"][1][1], 1.5);
}

}  // namespace
