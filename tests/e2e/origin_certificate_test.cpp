// The origin certificate commands end to end, the real binary against the
// fake service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/dns_e2e.hpp"

namespace {

using nlohmann::ordered_json;
using testsupport::ProcessResult;
using testsupport::RunOptions;

class OriginCertificateE2E : public dnse2e::DnsE2ETest {
 protected:
  static std::string Origin(const std::string& id = "") {
    std::string path = "/v1/" + testsupport::InstanceCrn(kSpec) + "/zones/z1/origin_certificates";
    if (!id.empty()) path.append("/").append(testsupport::PercentEncode(id));
    return path;
  }
};

using testsupport::Answer;

// What the service answers when it generated the key pair itself.
const ordered_json kGenerated = {
    {"id", "o1"},
    {"certificate", "-----BEGIN CERTIFICATE-----\nMIIC\n-----END CERTIFICATE-----"},
    {"hostnames", {"example.com", "*.example.com"}},
    {"expires_on", "2040-01-01 00:00:00 +0000 UTC"},
    {"request_type", "origin-rsa"},
    {"requested_validity", 5475},
    {"csr", "-----BEGIN CERTIFICATE REQUEST-----\nMIIB\n-----END CERTIFICATE REQUEST-----"},
    {"private_key", "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANsecret\n-----END PRIVATE KEY-----"},
};

std::vector<std::string> HostnameOptions(int n) {
  std::vector<std::string> args;
  for (int i = 0; i < n; ++i) {
    args.push_back("--hostnames");
    args.push_back(std::to_string(i).append(".example.com"));
  }
  return args;
}

TEST_F(OriginCertificateE2E, FromOptionsSplitsHostNamesAndShowsTheGeneratedKey) {
  fake_.On("POST", Origin()).RespondJson(Answer(kGenerated));

  ProcessResult r = Run({"origin-certificate-create", "z1", "--cert-type", "origin-rsa", "--hostnames",
                         "example.com, *.example.com,,x", "--hostnames", "y"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(fake_.Requests("POST", Origin())[0].body,
            R"({"request_type":"origin-rsa","hostnames":["example.com"," *.example.com","","x","y"],)"
            R"("requested_validity":5475})");
  EXPECT_EQ(r.out,
            "Creating origin certificates for 'z1'...\n"
            "OK\n"
            "                 \n"
            "ID            o1   \n"
            "Cert Type     origin-rsa   \n"
            "Expires On    2040-01-01 00:00:00 +0000 UTC   \n"
            "Host Names    example.com,*.example.com   \n"
            "Certificate   -----BEGIN CERTIFICATE-----   \n"
            "              MIIC   \n"
            "              -----END CERTIFICATE-----   \n"
            "CSR           -----BEGIN CERTIFICATE REQUEST-----   \n"
            "              MIIB   \n"
            "              -----END CERTIFICATE REQUEST-----   \n"
            "Private Key   -----BEGIN PRIVATE KEY-----   \n"
            "              MIIEvQIBADANsecret   \n"
            "              -----END PRIVATE KEY-----   \n");
}

TEST_F(OriginCertificateE2E, OptionChecksBeforeAnyRequest) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;   // "" when the request goes out
    std::string validity;  // the requested_validity member sent, "" for none
  };
  auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const std::vector<std::string> create = {"origin-certificate-create", "z1"};
  const std::vector<std::string> rsa = with(create, {"--cert-type", "origin-rsa"});
  const Case cases[] = {
      {"no type", with(create, {"--hostnames", "a"}),
       "Incorrect Usage. Unknown cert type '', only 'origin-rsa' and 'origin-ecc' are supported now.", ""},
      {"an unknown type", with(create, {"--cert-type", "rsa", "--hostnames", "a"}),
       "Incorrect Usage. Unknown cert type 'rsa', only 'origin-rsa' and 'origin-ecc' are supported now.", ""},
      {"no host names", rsa, "Incorrect Usage. '--hostnames' is required.", ""},
      {"validity 10", with(rsa, {"--hostnames", "a", "--requested-validity", "10"}),
       "Incorrect Usage. Unsupported request validity number '10', only 7, 30, 90, 365, 730, 1095, 5475 are "
       "supported now.",
       ""},
      {"101 host names", with(rsa, HostnameOptions(101)),
       "Incorrect Usage. Too many hostnames. Origin certificate can comprise of up to 100 hostnames.", ""},
      {"100 host names", with(rsa, HostnameOptions(100)), "", "5475"},
      {"validity 0 is left out", with(rsa, {"--hostnames", "a", "--requested-validity", "0"}), "", ""},
      {"validity 7", with(rsa, {"--hostnames", "a", "--requested-validity", "7", "--csr", "R"}), "", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.message.empty()) fake_.On("POST", Origin()).RespondJson(Answer(kGenerated));
    auto before = fake_.Requests().size();

    ProcessResult r = Run(c.args);

    auto sent = fake_.Requests();
    if (!c.message.empty()) {
      EXPECT_EQ(r.exit_status, 1) << r;
      EXPECT_EQ(r.out, "FAILED\n" + c.message + "\n\n");
      EXPECT_EQ(sent.size(), before);
      continue;
    }
    ASSERT_EQ(r.exit_status, 0) << r;
    ASSERT_EQ(sent.size(), before + 1);
    auto body = sent.back().Json();
    EXPECT_EQ(body.contains("requested_validity"), !c.validity.empty()) << body;
    if (!c.validity.empty()) {
      EXPECT_EQ(body["requested_validity"].dump(), c.validity);
    }
  }
}

TEST_F(OriginCertificateE2E, FromJsonTheCheckedTextIsSentUnchanged) {
  const std::string json = "{ \"request_type\": \"origin-ecc\",\n  \"hostnames\": [\"a.example.com\"] }";
  home_.WriteFile("req.json",
                  "{\n    \"request_type\": \"origin-rsa\",\n    \"hostnames\": [\"b.example.com\"],\n"
                  "    \"requested_validity\": 7\n}\n");
  fake_.On("POST", Origin()).Times(2).RespondJson(Answer(kGenerated));

  ProcessResult fromText = Run({"origin-certificate-create", "z1", "-s", json, "--output", "JSON"});
  ProcessResult fromFile = Run({"origin-certificate-create", "z1", "-j", home_.path() + "/req.json"});

  ASSERT_EQ(fromText.exit_status, 0) << fromText;
  ASSERT_EQ(fromFile.exit_status, 0) << fromFile;
  auto sent = fake_.Requests("POST", Origin());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, json);
  EXPECT_EQ(sent[1].body,
            R"({"request_type":"origin-rsa","hostnames":["b.example.com"],"requested_validity":7})");
  // Only the created certificate, private key included.
  auto printed = ordered_json::parse(fromText.out);
  EXPECT_EQ(printed["private_key"], kGenerated["private_key"]);
  EXPECT_EQ(printed["csr"], kGenerated["csr"]);
}

TEST_F(OriginCertificateE2E, JsonIsCheckedOnItsOwn) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  home_.WriteFile("req.json", R"({"request_type":"origin-rsa","hostnames":["a"]})");
  const std::string file = home_.path() + "/req.json";
  const Case cases[] = {
      // The JSON is the whole request: an option that would describe it too is refused, not dropped.
      {{"-s", R"({"hostnames":["a"]})", "--cert-type", "origin-rsa"},
       "Incorrect Usage. Can not set '--cert-type' and '--json-str' together."},
      {{"-s", R"({"request_type":"origin-rsa"})", "--hostnames", "a"},
       "Incorrect Usage. Can not set '--hostnames' and '--json-str' together."},
      {{"-s", R"({"request_type":"origin-rsa","hostnames":["a"]})", "--requested-validity", "10"},
       "Incorrect Usage. Can not set '--requested-validity' and '--json-str' together."},
      {{"-j", file, "--requested-validity", "30"},
       "Incorrect Usage. Can not set '--requested-validity' and '--json-file' together."},
      {{"--csr", "", "-j", file}, "Incorrect Usage. Can not set '--csr' and '--json-file' together."},
      {{"-s", R"({"hostnames":["a"]})"}, "Incorrect Usage. '--cert-type' is required."},
      {{"-s", R"({"request_type":"origin-dsa","hostnames":["a"]})"},
       "Incorrect Usage. Unknown request type 'origin-dsa', only 'origin-rsa' and 'origin-ecc' are supported "
       "now."},
      {{"-s", R"({"request_type":"origin-rsa"})"}, "Incorrect Usage. '--hostnames' is required."},
      {{"-s", R"({"request_type":"origin-rsa","hostnames":["a"],"requested_validity":14})"},
       "Incorrect Usage. Unsupported request validity number '14', only 7, 30, 90, 365, 730, 1095, 5475 are "
       "supported now."},
      {{"-s", "null"}, "Incorrect Usage. '--cert-type' is required."},
      {{"-s", "{}", "-j", "x.json"},
       "Incorrect Usage. Can't have 'json-str' and 'json-file' at the same time."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"origin-certificate-create", "z1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult r = Run(args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\n" + c.message + "\n\n");
  }
  ProcessResult wrongKind =
      Run({"origin-certificate-create", "z1", "-s", R"({"request_type":"origin-rsa","hostnames":"a"})"});
  EXPECT_EQ(wrongKind.exit_status, 1) << wrongKind;
  EXPECT_TRUE(wrongKind.out.starts_with("FAILED\n")) << wrongKind;
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(OriginCertificateE2E, ATracedCreateMasksTheKeyInTheTraceAndShowsItToTheUser) {
  // The key's name may come with escapes: a JSON reader, ours included, reads
  // "private\u005fkey" as "private_key".
  const std::string plain = Answer(kGenerated).dump();
  std::string escaped = plain;
  escaped.replace(escaped.find("\"private_key\""), 13, R"("private\u005fkey")");
  for (const auto& [answer, key] :
       {std::pair{plain, "private_key"}, std::pair{escaped, R"(private\u005fkey)"}}) {
    SCOPED_TRACE(key);
    fake_.On("POST", Origin()).Respond(200, answer);

    ProcessResult r =
        Run({"origin-certificate-create", "z1", "--cert-type", "origin-ecc", "--hostnames", "example.com"},
            RunOptions().Env("ORVANECLOUD_TRACE", "true"));

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_NE(r.out.find("MIIEvQIBADANsecret"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("\"" + std::string(key) + R"(":"[PRIVATE DATA HIDDEN]")"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("MIIEvQIBADANsecret"), std::string::npos) << r.err;
  }
}

TEST_F(OriginCertificateE2E, ShowListAndDeleteWithoutAsking) {
  ordered_json stored = kGenerated;
  stored.erase("private_key");
  stored.erase("csr");
  fake_.On("GET", Origin("o/1")).RespondJson(Answer(stored));
  fake_.On("GET", Origin()).RespondJson(Answer(ordered_json::array({stored})));
  fake_.On("GET", Origin()).RespondJson(Answer(ordered_json::array()));
  fake_.On("DELETE", Origin("o/1")).Respond(200, "");

  ProcessResult show = Run({"origin-certificate", "z1", "o/1"});
  ProcessResult list = Run({"origin-certificates", "z1"});
  ProcessResult empty = Run({"origin-certificates", "z1"});
  ProcessResult del = Run({"origin-certificate-delete", "z1", "o/1"});

  ASSERT_EQ(show.exit_status, 0) << show;
  EXPECT_TRUE(show.out.starts_with("Getting origin certificate 'o/1' for 'z1'...\nOK\n")) << show;
  EXPECT_EQ(show.out.find("Private Key"), std::string::npos) << show;
  EXPECT_EQ(list.out,
            "Getting origin certificates for 'z1'...\n"
            "OK\n"
            "ID   Expires On                      Host Names   \n"
            "o1   2040-01-01 00:00:00 +0000 UTC   example.com,*.example.com   \n");
  EXPECT_EQ(empty.out, "Getting origin certificates for 'z1'...\nOK\nID   Expires On   Host Names   \n");
  ASSERT_EQ(del.exit_status, 0) << del;
  EXPECT_EQ(del.out, "Deleting origin certificate 'o/1' for 'z1'...\nOK\n");
}

TEST_F(OriginCertificateE2E, AServiceErrorFollowsTheProgressLineWithoutOk) {
  fake_.On("GET", Origin("gone")).Respond(404, R"({"success":false,"errors":[{"code":1,"message":"no"}]})");

  ProcessResult r = Run({"origin-certificate", "z1", "gone"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.starts_with("Getting origin certificate 'gone' for 'z1'...\nFAILED\n")) << r;
  EXPECT_EQ(r.out.find("OK"), std::string::npos) << r;
}

}  // namespace
