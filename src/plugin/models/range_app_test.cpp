/*
 * Checks range applications: the JSON built by the setters, the errors from setters and Verify,
 * how UpdateOrigin merges options into a fetched origin, the detail and list views, and the
 * analytics tables. Records come from literal service JSON through Decode, and errors are captured
 * as text by ErrorOf so expected messages compare directly.
 */
#include "plugin/models/range_app.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

using nlohmann::ordered_json;

// Decodes a RangeApp from service JSON.
RangeApp App(const char* json) {
  return Decode<RangeApp>(json);
}

// The error text `f` throws, "" when it throws nothing.
std::string ErrorOf(const std::function<void()>& f) {
  // Only std::runtime_error is caught. Any other exception escapes and fails the test.
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// A direct-origin app with proxy protocol on, IP firewall off, and both timestamps present.
const char kDirect[] =
    R"({"id":"a1","protocol":"tcp/22","dns":{"type":"CNAME","name":"ssh.example.com"},
        "origin_direct":["tcp://192.0.2.1:22"],"proxy_protocol":true,"ip_firewall":false,
        "created_on":"c","modified_on":"m"})";
// A load-balancer app on port 2022 with no timestamps, so those members decode as empty strings.
const char kLb[] =
    R"({"id":"a2","protocol":"tcp/22","dns":{"type":"CNAME","name":"ssh.example.com"},
        "origin_dns":{"name":"lb.example.com"},"origin_port":2022,"proxy_protocol":false,"ip_firewall":true})";

TEST(RangeAppTest, OptionBuiltRecordHasAFixedMemberOrderAndLeavesEmptiesOut) {
  RangeApp direct;
  direct.SetProtocol(22);
  direct.SetDns("ssh.example.com");
  // The port 22 given with direct origins is not stored, so no origin_port appears in the JSON.
  // The empty id is left out too.
  direct.SetOrigin({"1.2.3.4:22", "5.6.7.8:22"}, "", 22);
  direct.SetProxyProtocol("on");
  direct.SetIpFirewall("off");
  EXPECT_EQ(
      ToJSON(direct).dump(),
      R"({"protocol":"tcp/22","dns":{"type":"CNAME","name":"ssh.example.com"},)"
      R"("origin_direct":["tcp://1.2.3.4:22","tcp://5.6.7.8:22"],"proxy_protocol":true,"ip_firewall":false})");
  EXPECT_EQ(ErrorOf([&] { direct.Verify(); }), "");

  RangeApp lb;
  lb.SetProtocol(2022);
  lb.SetDns("x");
  // SetOrigin accepts a zero port, and only Verify rejects it.
  lb.SetOrigin({}, "lb.example.com", 0);
  EXPECT_EQ(
      ToJSON(lb).dump(),
      R"({"protocol":"tcp/2022","dns":{"type":"CNAME","name":"x"},"origin_dns":{"name":"lb.example.com"},)"
      R"("proxy_protocol":false,"ip_firewall":false})");
  EXPECT_EQ(ErrorOf([&] { lb.Verify(); }), "Missing origin lb port value.");
}

TEST(RangeAppTest, SetterFailuresAreThePlainMessagesAndChangeNothing) {
  RangeApp app = App(kDirect);
  const std::string both = "Can not have lb setting and direct origin setting together.";
  const std::string none =
      "Missing origin settings, at least one of direct origin or lb setting should be given.";
  // Every failing call here must leave the record identical to kDirect, which is checked after the
  // last one.
  EXPECT_EQ(ErrorOf([&] { app.SetDns(""); }), "Missing name for the spectrum app.");
  EXPECT_EQ(ErrorOf([&] { app.SetOrigin({"1.2.3.4:1"}, "lb", 1); }), both);
  EXPECT_EQ(ErrorOf([&] { app.SetOrigin({}, "", 1); }), none);
  EXPECT_EQ(ErrorOf([&] { app.UpdateOrigin({"1.2.3.4:1"}, "lb", 1); }), both);
  EXPECT_EQ(ErrorOf([&] { app.SetProxyProtocol("On"); }),
            "Valid values for \"proxy-protocol\" are \"on\", \"off\".");
  EXPECT_EQ(ErrorOf([&] { app.SetIpFirewall("yes"); }),
            "Valid values for \"ip-firewall\" are \"on\", \"off\".");
  EXPECT_EQ(ToJSON(app), ToJSON(App(kDirect)));

  // An empty value keeps the true decoded from kDirect.
  app.SetProxyProtocol("");
  EXPECT_TRUE(app.ProxyProtocol);
  app.SetProxyProtocol("off");
  app.SetIpFirewall("on");
  EXPECT_FALSE(app.ProxyProtocol);
  EXPECT_TRUE(app.IpFirewall);
}

TEST(RangeAppTest, UpdateOriginChangesOnlyWhatIsGiven) {
  struct Case {
    const char* name;
    const char* fetched;
    std::vector<std::string> direct;
    std::string lbName;
    std::int64_t lbPort;
    std::string origin;  // the origin members of the JSON afterwards, or the error
  };
  const Case cases[] = {
      {"nothing given keeps a direct origin",
       kDirect,
       {},
       "",
       0,
       R"("origin_direct":["tcp://192.0.2.1:22"])"},
      {"nothing given keeps a load-balancer origin",
       kLb,
       {},
       "",
       0,
       R"("origin_dns":{"name":"lb.example.com"},"origin_port":2022)"},
      {"direct origins drop the load balancer and its port",
       kLb,
       {"192.0.2.9:22"},
       "",
       0,
       R"("origin_direct":["tcp://192.0.2.9:22"])"},
      {"a new name keeps the fetched port",
       kLb,
       {},
       "lb2.example.com",
       0,
       R"("origin_dns":{"name":"lb2.example.com"},"origin_port":2022)"},
      {"a new name and port",
       kLb,
       {},
       "lb2.example.com",
       80,
       R"("origin_dns":{"name":"lb2.example.com"},"origin_port":80)"},
      {"a port alone changes the load balancer's",
       kLb,
       {},
       "",
       8022,
       R"("origin_dns":{"name":"lb.example.com"},"origin_port":8022)"},
      {"direct turned into a load balancer without a port",
       kDirect,
       {},
       "lb.example.com",
       0,
       R"("origin_dns":{"name":"lb.example.com"})"},
      {"a port alone on direct origins", kDirect, {}, "", 8022, "Missing origin lb name value."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto app = App(c.fetched);
    auto error = ErrorOf([&] { app.UpdateOrigin(c.direct, c.lbName, c.lbPort); });
    // For failing cases the expected origin field holds the error text.
    if (!error.empty()) {
      EXPECT_EQ(error, c.origin);
      continue;
    }
    auto json = ToJSON(app).dump();
    // Cuts out everything from the first origin_ member up to proxy_protocol. This relies on the
    // JsonFields order: origin_direct, origin_dns, origin_port, then proxy_protocol.
    auto from = json.find(R"("origin_)");
    auto to = json.find(R"(,"proxy_protocol")");
    ASSERT_NE(from, std::string::npos) << json;
    EXPECT_EQ(json.substr(from, to - from), c.origin);
  }
}

TEST(RangeAppTest, VerifyReportsTheFirstProblem) {
  struct Case {
    const char* json;
    const char* error;
  };
  // "tcp/22-24" passes because the edge-port check only looks for some character outside t, c, p
  // and /. An empty origin_dns object reports the missing name before the port.
  const Case cases[] = {
      {R"({"protocol":"tcp/","dns":{"name":""}})", "Wrong edge port configuration."},
      {R"({"protocol":"","dns":{"name":"n"}})", "Wrong edge port configuration."},
      {R"({"protocol":"tcp/22","dns":{"name":""}})", "Missing name for the spectrum app."},
      {R"({"protocol":"tcp/22","dns":{"name":"n"},"origin_direct":["tcp://a:1"],"origin_dns":{"name":"l"}})",
       "Can not have lb setting and direct origin setting together."},
      {R"({"protocol":"tcp/22","dns":{"name":"n"}})",
       "Missing origin settings, at least one of direct origin or lb setting should be given."},
      {R"({"protocol":"tcp/22","dns":{"name":"n"},"origin_dns":{},"origin_port":1})",
       "Missing origin lb name value."},
      {R"({"protocol":"tcp/22","dns":{"name":"n"},"origin_dns":{"name":"l"}})",
       "Missing origin lb port value."},
      {R"({"protocol":"tcp/22-24","dns":{"name":"n"},"origin_dns":{"name":"l"},"origin_port":1})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto app = App(c.json);
    EXPECT_EQ(ErrorOf([&] { app.Verify(); }), c.error);
  }
}

TEST(RangeAppTest, DetailViewShowsEachOriginKind) {
  // The detail table opens with a blank header line. Its value cells end in three spaces, and an
  // empty one leaves only the padding.
  EXPECT_EQ(Shown(App(kDirect)),
            "                    \n"
            "ID               a1   \n"
            "Name             ssh.example.com   \n"
            "Edge Port        tcp/22   \n"
            "Origin              \n"
            "                 tcp://192.0.2.1:22   \n"
            "Proxy Protocol   On   \n"
            "IP Firewall      Off   \n"
            "Created On       c   \n"
            "Modified On      m   \n");
  auto lb = Shown(App(kLb));
  EXPECT_NE(lb.find("Origin           lb.example.com:2022   \n"), std::string::npos) << lb;
  // A record with no origin of either kind gets no Origin row.
  auto none = Shown(App(R"({"id":"a3"})"));
  EXPECT_EQ(none.find("Origin"), std::string::npos) << none;
}

TEST(RangeAppTest, ListViewNestsTheDirectOriginsInOneCell) {
  // The two fixtures plus a bare record with only an id, joined into one JSON array.
  auto list = Decode<Ranges>(std::string("[") + kDirect + "," + kLb + R"(,{"id":"a3"}])");
  // a1's Origin cell is blank on its own line, and its address sits on the next line under the
  // Origin column.
  EXPECT_EQ(Shown(list),
            "ID   Name              Edge Port   Proxy Protocol   IP Firewall   Origin   \n"
            "a1   ssh.example.com   tcp/22      On               Off                 \n"
            "                                                                  tcp://192.0.2.1:22      \n"
            "a2   ssh.example.com   tcp/22      Off              On            lb.example.com:2022   \n"
            "a3                                 Off              Off              \n");
}

TEST(RangeAnalyticsTest, ToStringSliceRoundsHalfToEvenAndBlanksTheRest) {
  auto values =
      ordered_json::parse(R"([2.5, 3.5, 7, -1.5, "x", null, [1]])").get<std::vector<utils::Value>>();
  // 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. A string, null and a nested array all give "".
  EXPECT_EQ(ToStringSlice(values), (std::vector<std::string>{"2", "4", "7", "-2", "", "", ""}));
}

TEST(RangeAnalyticsTest, SummaryIsOneTableOfDimensionsThenMetrics) {
  // totals and rows do not affect the table. Half-to-even rounding turns 2.5 into 2 and 1024.5
  // into 1024.
  auto report =
      Decode<RangeAnalytics>(R"({"rows":2,"data":[{"dimensions":["connect","SFO"],"metrics":[10,2.5]},
      {"dimensions":["disconnect","LHR"],"metrics":[3,1024.5]}],"query":{"dimensions":["event","coloName"],
      "metrics":["count","bytesIngress"],"since":"s","until":"u"},"totals":{"count":13}})");
  EXPECT_EQ(Shown(report),
            "event        coloName   count   bytesIngress   \n"
            "connect      SFO        10      2   \n"
            "disconnect   LHR        3       1024   \n");
}

TEST(RangeAnalyticsTest, TimeSeriesPrintsOneTablePerInterval) {
  // count [1,2.5] shows 1, then 2 after rounding half to even. The scalar bytesEgress 5 is blank
  // in both tables. durationAvg [7] shows 7, then blank because the series is too short.
  auto report = Decode<RangeAnalytics>(R"({"data":[{"dimensions":["a1"],"metrics":[[1,2.5],5,[7]]}],
      "query":{"dimensions":["appID"],"metrics":["count","bytesEgress","durationAvg"],"time_delta":"hour"},
      "time_intervals":[["t0","t1"],["t1","t2"]]})");
  EXPECT_EQ(Shown(report),
            "\n\nSince: t0, Until: t1\n"
            "appID   count   bytesEgress   durationAvg   \n"
            "a1      1                     7   \n"
            "\n\nSince: t1, Until: t2\n"
            "appID   count   bytesEgress   durationAvg   \n"
            "a1      2                        \n");
}

}  // namespace
}  // namespace quarn::models
