// How the service's answers are judged, the same for every command: an
// answer that says success false is a failure whatever else it holds, its
// errors shown as the service's messages, and a delete answered with a
// success status is done whatever its body.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/e2e/dns_e2e.hpp"
#include "tests/support/gzip.hpp"
#include "tests/support/raw_server.hpp"

namespace {

using nlohmann::ordered_json;
using testsupport::ProcessResult;
using testsupport::Response;
using testsupport::RunOptions;

// Fixture for the answer-shape tests: each test tells fake_ what to answer, runs the program
// through Run, and judges its exit status and output.
class ServiceAnswersE2E : public dnse2e::DnsE2ETest {
 protected:
  // Path prefix of the service instance, built from the fixture's kSpec; every zone path below
  // hangs off it.
  static std::string Instance() { return "/v1/" + testsupport::InstanceCrn(kSpec); }
  static std::string Zone() { return Instance() + "/zones/z1"; }

  // One command per kind of answer the client reads.
  struct Kind {
    // Label put in the trace, so a failing pair names its kind of answer.
    const char* name;
    // Command line handed to Run for this kind.
    std::vector<std::string> args;
    // The request this command sends, which the fake must be told to answer for the body under
    // test to reach the program.
    std::string method, path;
  };
  // Rebuilt on each call, so paths come from the current Zone(). The ten entries cover enveloped,
  // listed, result-first, legacy, bare rule and report, delete, raw and streamed answers. The
  // streamed one is built under a /v1/logpull/ prefix rather than Zone().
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

// Shared with the JSON-mode test, which expects the same words when a refusal carries neither
// errors nor messages.
const std::string kNoReason = "The service answered that the request failed, without giving a reason.";

// Every kind is paired with every body, and each pair must exit 1, end in the FAILED block, print
// no OK, and never print the body's own "success" key.
TEST_F(ServiceAnswersE2E, SuccessFalseFailsEveryKindOfAnswerWithOrWithoutErrors) {
  // Heading that comes before the listed reasons, one reason per line.
  const std::string kFailed = "The service answered that the request failed:";
  // A complete refused envelope, reused behind leading bytes, so those cases differ from it only
  // in what comes before the object.
  const std::string kRefused =
      R"({"success":false,"errors":[{"code":1001,"message":"refused here"}],"messages":[],"result":null})";
  struct Answer {
    std::string body;
    std::string message;
  };
  // The status is always 200, so failure can come only from the success member. Empty or missing
  // errors give kNoReason. An error object prints as code: message and a bare string as itself, in
  // order. Messages are left out when errors has entries, as in the third body, and are used when
  // errors is empty.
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
      // Without the pair in the trace, one failing expectation would not say which kind and which
      // body broke.
      SCOPED_TRACE(std::string(kind.name) + ": " + answer.body);
      // Status 200 with a JSON content type leaves the body as the only thing that can make the
      // answer a failure.
      fake_.On(kind.method, kind.path).Respond(Response::Text(answer.body, 200, "application/json"));

      ProcessResult r = Run(kind.args);

      EXPECT_EQ(r.exit_status, 1) << r;
      // For the third body the tail is FAILED, the heading, "1400: Hosts must be subdomains",
      // "zone is locked", then an empty line.
      EXPECT_TRUE(r.out.ends_with("FAILED\n" + answer.message + "\n\n")) << r.out;
      // No OK means no success line came out before the failure, and no "success" means the raw
      // body was not echoed.
      EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("success"), std::string::npos) << r.out;
    }
  }
}

// In JSON output mode a refusal still prints only the FAILED block on standard output, with no
// JSON record before it.
TEST_F(ServiceAnswersE2E, InJsonModeARefusalPrintsNoRecord) {
  // errors null is read like no errors at all, so the reason is kNoReason.
  fake_.On("GET", Zone() + "/firewall/ua_rules/u1").RespondJson({{"success", false}, {"errors", nullptr}});
  fake_.On("GET", Zone() + "/rate_limit_analytics")
      .RespondJson({{"success", false}, {"errors", {{{"code", 10000}, {"message", "not entitled"}}}}});

  ProcessResult rule = Run({"firewall", "u1", "-t", "ua-rules", "-d", "z1", "--output", "JSON"});
  ProcessResult report = Run({"ratelimit-analytics", "z1", "--output", "JSON"});

  EXPECT_EQ(rule.exit_status, 1) << rule;
  EXPECT_EQ(rule.out, "FAILED\n" + kNoReason + "\n\n");
  EXPECT_EQ(report.exit_status, 1) << report;
  // The error object with code 10000 prints as "10000: not entitled" under the heading.
  EXPECT_EQ(report.out, "FAILED\nThe service answered that the request failed:\n10000: not entitled\n\n");
}

// Each of the twelve delete commands meets each of the four success answers, and every pair must
// exit 0, print OK and print no FAILED.
TEST_F(ServiceAnswersE2E, ADeleteAnsweredWithASuccessStatusIsDoneWhateverItsBody) {
  struct Command {
    std::vector<std::string> args;
    std::string path;
  };
  const std::string instance = Instance(), zone = Zone();
  // The two certificate-delete rows pick their DELETE path from the listing: the dedicated d-pack
  // goes under ssl/certificate_packs, the custom c-1 under custom_certificates.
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
  // An empty 204, an empty 200 with a JSON type, success with messages, and success with a
  // non-empty errors list. The last shows that errors beside a success status do not fail a
  // delete.
  const Response bodies[] = {
      Response::Text("", 204),
      Response::Text("", 200, "application/json"),
      Response::Json({{"success", true}, {"messages", {"deleted"}}, {"result", {{"id", "x"}}}}),
      Response::Json({{"success", true}, {"errors", {"none"}}, {"result", "gone"}}),
  };
  // The listing certificate-delete reads first, where each id's type decides which DELETE path the
  // command uses.
  const ordered_json packs = {{"success", true},
                              {"result",
                               {{{"id", "d-pack"}, {"type", "dedicated"}, {"hosts", {"example.com"}}},
                                {{"id", "c-1"}, {"type", "custom"}, {"hosts", {"shop.example.com"}}}}}};
  for (const auto& command : commands) {
    for (const auto& body : bodies) {
      SCOPED_TRACE(command.args[0] + " " + command.path + " answered " + std::to_string(body.status) + " " +
                   body.body);
      // Only certificate-delete reads the listing; the other commands go straight to DELETE.
      if (command.args[0] == "certificate-delete")
        fake_.On("GET", zone + "/ssl/certificate_packs/").RespondJson(packs);
      fake_.On("DELETE", command.path).Respond(body);

      ProcessResult r = Run(command.args);

      // The empty bodies carry no envelope at all, yet the delete must still count as done.
      EXPECT_EQ(r.exit_status, 0) << r;
      EXPECT_NE(r.out.find("OK\n"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("FAILED"), std::string::npos) << r.out;
    }
  }
}

// The forms an answer may take on the wire, compressed or not, whole or cut
// in each way, as a user meets them in a log pull, a JSON command and a zone
// file export: the same output, status and words on every platform (this
// table also runs against the Windows program under Wine).
class AnswerFormsE2E : public dnse2e::DnsE2ETest {
 protected:
  // A form: the answer's status line and fields, and its body, for a plain body.
  struct Form {
    const char* name;
    // Builds the pieces written to the socket for a given plain body. Each string goes out in one
    // Send, so the split decides where the program meets a pause.
    std::function<std::vector<std::string>(const std::string& plain)> answer;
    // The failure's reason, HOST standing for the server; none: the answer is whole.
    std::string reason;
    // Whether WinHTTP under Wine tells the cut (it takes these for the answer's end).
    bool wineTells = true;
  };

  // Each extra field must end in CRLF. The blank line that ends the header section is left to the
  // caller, so a length or coding field can still follow.
  static std::string Head(const std::string& fields, const std::string& status = "200 OK") {
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\n" + fields;
  }
  // One piece whose Content-Length equals body.size(). When body is half a gzip stream the length
  // still matches what is sent, so the cut lies in the compressed data, not in the framing.
  static std::vector<std::string> WithLength(const std::string& fields, const std::string& body,
                                             const std::string& status = "200 OK") {
    return {Head(fields, status) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body};
  }
  // In chunks of `size` bytes, each sent on its own; without the last chunk when `cut`.
  static std::vector<std::string> Chunked(const std::string& fields, const std::string& body,
                                          std::size_t size, bool cut = false) {
    std::vector<std::string> sends{Head(fields) + "Transfer-Encoding: chunked\r\n\r\n"};
    for (std::size_t at = 0; at < body.size(); at += size) {
      char length[32];
      // min trims the last chunk to what is left, and %zx writes the length in hex, as chunked
      // framing requires.
      std::snprintf(length, sizeof length, "%zx\r\n", std::min(size, body.size() - at));
      sends.push_back(length + body.substr(at, size) + "\r\n");
    }
    // Leaving out the zero-length chunk makes the body unfinished in its framing, while every data
    // chunk sent is whole.
    if (!cut) sends.push_back("0\r\n\r\n");
    return sends;
  }
  // Rounds down on odd sizes; substr from Half(p).size() gives the rest, so the two parts always
  // join back into p.
  static std::string Half(const std::string& text) { return text.substr(0, text.size() / 2); }

  // Forms with an empty reason must decode to the plain body; the others must fail with their
  // reason once HOST is replaced.
  static std::vector<Form> Forms() {
    const std::string gzip = "Content-Encoding: gzip\r\n";
    const std::string cut = "transfer closed with outstanding read data remaining";
    return {
        {"gzip", [=](const std::string& p) { return WithLength(gzip, testsupport::Gzip(p)); }, ""},
        {"two gzip members",
         [=](const std::string& p) {
           // Two gzip members back to back, so the full body comes out only if the decoder keeps
           // going past the end of the first member.
           return WithLength(gzip, testsupport::Gzip(Half(p)) + testsupport::Gzip(p.substr(Half(p).size())));
         },
         ""},
        {"a list of codings",
         [](const std::string& p) {
           // A coding list of gzip then identity must still decode as gzip.
           return WithLength("Content-Encoding: gzip, identity\r\n", testsupport::Gzip(p));
         },
         ""},
        {"raw deflate in small pieces",
         [](const std::string& p) {
           // One-byte chunks hand the decoder its input a byte at a time.
           return Chunked("Content-Encoding: deflate\r\n", testsupport::Deflate(p, true), 1);
         },
         ""},
        {"gzip cut, its length met",
         [=](const std::string& p) { return WithLength(gzip, Half(testsupport::Gzip(p))); }, cut},
        {"gzip cut, chunked to the last chunk",
         [=](const std::string& p) { return Chunked(gzip, Half(testsupport::Gzip(p)), 4096); }, cut},
        {"gzip cut, closed without a length",
         [=](const std::string& p) {
           // With Connection: close and no length, only the socket closing marks the end, after
           // half the compressed data.
           return std::vector<std::string>{Head(gzip + "Connection: close\r\n") + "\r\n" +
                                           Half(testsupport::Gzip(p))};
         },
         cut},
        {"bytes after the gzip data",
         [=](const std::string& p) { return WithLength(gzip, testsupport::Gzip(p) + "more"); },
         "the compressed answer from HOST is damaged"},
        {"a coding it does not decode",
         [](const std::string& p) { return WithLength("Content-Encoding: br\r\n", testsupport::Gzip(p)); },
         "the answer from HOST is in a content encoding the program cannot decode (br)"},
        {"a bomb with status 500",
         [=](const std::string&) {
           // 8 << 20 is 8388608 spaces, which compress to a small body, so the 1048576-byte limit
           // in the reason is met while decoding, not by the bytes on the wire.
           return WithLength(gzip, testsupport::Gzip(std::string(std::size_t{8} << 20, ' ')),
                             "500 Internal Server Error");
         },
         "the answer from HOST with status 500 is larger than 1048576 bytes"},
        {"no answer", [](const std::string&) { return std::vector<std::string>{}; },
         "no valid HTTP answer from HOST"},
        {"a greeting of another protocol",
         [](const std::string&) { return std::vector<std::string>{"SSH-2.0-OpenSSH_9.6\r\n"}; },
         "no valid HTTP answer from HOST"},
        {"cut inside the header section",
         [](const std::string&) {
           // The header section never ends, so there is no body boundary to find; wineTells false
           // skips this form for the Windows program.
           return std::vector<std::string>{"HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\n"};
         },
         cut, false},
        {"cut before the last chunk", [](const std::string& p) { return Chunked("", p, 4096, true); }, cut,
         false},
    };
  }
};

// Each form is served to three commands: logs and a zone file that pass their bytes through, and a
// domain listing that is parsed into a table.
TEST_F(AnswerFormsE2E, EachFormReadsAlikeInEveryKindOfCommand) {
  // Both bodies are grown just past 100000 bytes, so the 4096-byte forms send them in many chunks.
  std::string logs, zone;
  for (int i = 0; logs.size() < 100000; ++i)
    logs += "{\"RayID\":\"r" + std::to_string(100000 + i) + "\",\"EdgeResponseStatus\":200}\n";
  // i % 250 keeps the last octet of the address between 0 and 249.
  for (int i = 0; zone.size() < 100000; ++i)
    zone += "host-" + std::to_string(i) + ".example.com. 300 IN A 192.0.2." + std::to_string(i % 250) + "\n";
  // A one-zone listing; its table output is checked only for example.com, since this command does
  // not pass the body through.
  const std::string domains =
      ordered_json{{"success", true},
                   {"errors", ordered_json::array()},
                   {"messages", ordered_json::array()},
                   {"result", {{{"id", "z1"}, {"name", "example.com"}, {"status", "active"}}}},
                   {"result_info", {{"page", 1}, {"per_page", 20}, {"count", 1}, {"total_count", 1}}}}
          .dump();
  struct Command {
    std::vector<std::string> args;
    // What the service answers, found by the request's path; "" for a listing.
    std::string pathPart, plain;
    // Whether standard output carries the answer's bytes as they came.
    bool passesBody;
  } commands[] = {
      {{"logpull", "z1"}, "/logs/", logs, true},
      {{"domains"}, "/zones?", domains, false},
      {{"dns-records-export", "z1"}, "/dns_records_bulk", zone, true},
  };
  for (const auto& form : Forms()) {
    // Forms that the Windows program cannot tell from a whole answer are not run there.
    if (!form.wineTells && RunsWindowsProgram()) continue;
    // The handler answers with the first command whose pathPart occurs in the request head, and
    // sends nothing when none matches.
    testsupport::RawServer server([&](testsupport::RawConnection& c) {
      const std::string head = c.ReadHead();
      for (const auto& command : commands) {
        if (head.find(command.pathPart) == std::string::npos) continue;
        const auto sends = form.answer(command.plain);
        for (std::size_t i = 0; i < sends.size(); ++i) {
          // The first pieces apart, so the program reads them one by one.
          if (i > 0 && i < 4) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          c.Send(sends[i]);
        }
        return;
      }
    });
    std::string reason = form.reason;
    // Only the first HOST is replaced; no reason in Forms holds more than one.
    if (auto at = reason.find("HOST"); at != std::string::npos) reason.replace(at, 4, server.Host());
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(form.name) + ": " + command.args[0]);

      // The endpoint points the program at this raw server over plain http.
      ProcessResult r = Run(command.args, RunOptions().Env("QUARN_API_ENDPOINT", "http://" + server.Host()));

      if (reason.empty()) {
        EXPECT_EQ(r.exit_status, 0) << r;
        EXPECT_EQ(r.err, "");
        if (command.passesBody)
          EXPECT_EQ(r.out, command.plain);
        else
          EXPECT_NE(r.out.find("example.com"), std::string::npos) << r.out;
        continue;
      }
      EXPECT_EQ(r.exit_status, 1) << r;
      EXPECT_NE((r.out + r.err).find("FAILED\nGet \"http://" + server.Host()), std::string::npos) << r;
      EXPECT_NE((r.out + r.err).find("\": " + reason + "\n"), std::string::npos) << r;
      // What arrived is printed as it came, and nothing is added to it.
      if (command.passesBody) {
        // Text before FAILED is the part of the body written before the failure; it must be a
        // prefix of the plain body, and may be empty.
        const std::string arrived = r.out.substr(0, r.out.find("FAILED\n"));
        EXPECT_TRUE(command.plain.starts_with(arrived))
            << arrived.substr(arrived.size() - std::min<std::size_t>(arrived.size(), 80));
      }
    }
  }
}

// A proxy set for the other scheme, or one the host is exempt from, does not
// stand between: a refused connection is told in the program's own words.
TEST_F(AnswerFormsE2E, AProxySetButNotUsedLeavesTheProgramsOwnWords) {
  // The server lives only inside the block, so its port is freed before the runs.
  std::string closed;  // a port nothing listens on
  {
    testsupport::RawServer gone([](testsupport::RawConnection&) {});
    closed = gone.Host();
  }
  const std::map<std::string, std::string> settings[] = {
      {{"HTTPS_PROXY", "http://127.0.0.1:9"}},
      {{"http_proxy", "http://127.0.0.1:9"}, {"NO_PROXY", "example.com,127.0.0.1"}},
  };
  for (const auto& proxies : settings) {
    RunOptions options;
    options.Env("QUARN_API_ENDPOINT", "http://" + closed);
    for (const auto& [name, value] : proxies) options.Env(name, value);

    ProcessResult r = Run({"domains"}, options);

    EXPECT_EQ(r.exit_status, 1) << r;
    // The output must end with the program's own connect message naming the closed host, then a
    // blank line.
    EXPECT_TRUE(r.out.ends_with("\": cannot connect to " + closed + "\n\n")) << r;
  }
}

}  // namespace
