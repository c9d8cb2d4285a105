// How the service's answers are judged, the same for every command: an
// answer that says success false is a failure whatever else it holds, its
// errors shown as the service's messages, and a delete answered with a
// success status is done whatever its body.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/dns_e2e.hpp"

namespace {

using nlohmann::ordered_json;
using testsupport::ProcessResult;
using testsupport::Response;
using testsupport::RunOptions;

class ServiceAnswersE2E : public dnse2e::DnsE2ETest {
 protected:
  static std::string Instance() { return "/v1/" + testsupport::InstanceCrn(kSpec); }
  static std::string Zone() { return Instance() + "/zones/z1"; }

  // One command per kind of answer the client reads.
  struct Kind {
    const char* name;
    std::vector<std::string> args;
    std::string method, path;
  };
  static std::vector<Kind> Kinds() {
    const std::string zone = Zone();
    return {
        {"envelope", {"domain", "z1"}, "GET", zone},
        {"list envelope", {"certificates", "z1"}, "GET", zone + "/ssl/certificate_packs/"},
        {"result first", {"routing", "z1", "--smart-routing"}, "GET", zone + "/routing/smart_routing"},
        {"legacy envelope", {"page-rule", "z1", "p1"}, "GET", zone + "/pagerules/p1"},
        {"legacy purge", {"cache-purge", "z1", "--all", "--force"}, "PUT", zone + "/purge_cache/purge_all"},
        {"rule without envelope members",
         {"firewall", "u1", "-t", "ua-rules", "-d", "z1"},
         "GET",
         zone + "/firewall/ua_rules/u1"},
        {"report without envelope members",
         {"ratelimit-analytics", "z1"},
         "GET",
         zone + "/rate_limit_analytics"},
        {"delete", {"dns-record-delete", "z1", "r1"}, "DELETE", zone + "/dns_records/r1"},
        {"raw body", {"dns-records-export", "z1"}, "GET", zone + "/dns_records_bulk"},
        {"streamed body",
         {"logpull", "z1", "--ray-id", "r1"},
         "GET",
         "/v1/logpull/" + testsupport::InstanceCrn(kSpec) + "/zones/z1/logs/rayids/r1"},
    };
  }
};

const std::string kNoReason = "The service answered that the request failed, without giving a reason.";

TEST_F(ServiceAnswersE2E, SuccessFalseFailsEveryKindOfAnswerWithOrWithoutErrors) {
  const std::string kFailed = "The service answered that the request failed:";
  const std::string kRefused =
      R"({"success":false,"errors":[{"code":1001,"message":"refused here"}],"messages":[],"result":null})";
  struct Answer {
    std::string body;
    std::string message;
  };
  const Answer answers[] = {
      {R"({"success":false,"errors":[]})", kNoReason},
      {R"({"result":null,"success":false})", kNoReason},
      {R"({"success":false,"errors":[{"code":1400,"message":"Hosts must be subdomains"},"zone is locked"],)"
       R"("messages":["texts where entries belong"],"result":null})",
       kFailed + "\n1400: Hosts must be subdomains\nzone is locked"},
      // What the JSON reader passes over before a value, the check passes over too.
      {"\xEF\xBB\xBF" + kRefused, kFailed + "\n1001: refused here"},
      {" \r\n\t" + kRefused, kFailed + "\n1001: refused here"},
      {"\xEF\xBB\xBF\n{\"success\":false}", kNoReason},
      // Without errors, the messages are the reasons.
      {R"({"success":false,"errors":[],"messages":[{"code":1002,"message":"zone is locked"},"try later"]})",
       kFailed + "\n1002: zone is locked\ntry later"},
  };
  for (const auto& kind : Kinds()) {
    for (const auto& answer : answers) {
      SCOPED_TRACE(std::string(kind.name) + ": " + answer.body);
      fake_.On(kind.method, kind.path).Respond(Response::Text(answer.body, 200, "application/json"));

      ProcessResult r = Run(kind.args);

      EXPECT_EQ(r.exit_status, 1) << r;
      EXPECT_TRUE(r.out.ends_with("FAILED\n" + answer.message + "\n\n")) << r.out;
      EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("success"), std::string::npos) << r.out;
    }
  }
}

TEST_F(ServiceAnswersE2E, InJsonModeARefusalPrintsNoRecord) {
  fake_.On("GET", Zone() + "/firewall/ua_rules/u1").RespondJson({{"success", false}, {"errors", nullptr}});
  fake_.On("GET", Zone() + "/rate_limit_analytics")
      .RespondJson({{"success", false}, {"errors", {{{"code", 10000}, {"message", "not entitled"}}}}});

  ProcessResult rule = Run({"firewall", "u1", "-t", "ua-rules", "-d", "z1", "--output", "JSON"});
  ProcessResult report = Run({"ratelimit-analytics", "z1", "--output", "JSON"});

  EXPECT_EQ(rule.exit_status, 1) << rule;
  EXPECT_EQ(rule.out, "FAILED\n" + kNoReason + "\n\n");
  EXPECT_EQ(report.exit_status, 1) << report;
  EXPECT_EQ(report.out, "FAILED\nThe service answered that the request failed:\n10000: not entitled\n\n");
}

TEST_F(ServiceAnswersE2E, ADeleteAnsweredWithASuccessStatusIsDoneWhateverItsBody) {
  struct Command {
    std::vector<std::string> args;
    std::string path;
  };
  const std::string instance = Instance(), zone = Zone();
  const Command commands[] = {
      {{"certificate-delete", "z1", "d-pack", "-f"}, zone + "/ssl/certificate_packs/d-pack"},
      {{"certificate-delete", "z1", "c-1", "-f"}, zone + "/custom_certificates/c-1"},
      {{"page-rule-delete", "z1", "p1"}, zone + "/pagerules/p1"},
      {{"domain-remove", "z1"}, zone},
      {{"dns-record-delete", "z1", "r1"}, zone + "/dns_records/r1"},
      {{"firewall-delete", "u1", "-t", "ua-rules", "-d", "z1"}, zone + "/firewall/ua_rules/u1"},
      {{"ratelimit-rule-delete", "z1", "r1"}, zone + "/rate_limits/r1"},
      {{"range-app-delete", "z1", "a1"}, zone + "/range/apps/a1"},
      {{"glb-delete", "z1", "g1"}, zone + "/load_balancers/g1"},
      {{"glb-pool-delete", "p1"}, instance + "/load_balancers/pools/p1"},
      {{"glb-monitor-delete", "m1"}, instance + "/load_balancers/monitors/m1"},
      {{"origin-certificate-delete", "z1", "o1"}, zone + "/origin_certificates/o1"},
  };
  const Response bodies[] = {
      Response::Text("", 204),
      Response::Text("", 200, "application/json"),
      Response::Json({{"success", true}, {"messages", {"deleted"}}, {"result", {{"id", "x"}}}}),
      Response::Json({{"success", true}, {"errors", {"none"}}, {"result", "gone"}}),
  };
  const ordered_json packs = {{"success", true},
                              {"result",
                               {{{"id", "d-pack"}, {"type", "dedicated"}, {"hosts", {"example.com"}}},
                                {{"id", "c-1"}, {"type", "custom"}, {"hosts", {"shop.example.com"}}}}}};
  for (const auto& command : commands) {
    for (const auto& body : bodies) {
      SCOPED_TRACE(command.args[0] + " " + command.path + " answered " + std::to_string(body.status) + " " +
                   body.body);
      if (command.args[0] == "certificate-delete")
        fake_.On("GET", zone + "/ssl/certificate_packs/").RespondJson(packs);
      fake_.On("DELETE", command.path).Respond(body);

      ProcessResult r = Run(command.args);

      EXPECT_EQ(r.exit_status, 0) << r;
      EXPECT_NE(r.out.find("OK\n"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("FAILED"), std::string::npos) << r.out;
    }
  }
}

}  // namespace
