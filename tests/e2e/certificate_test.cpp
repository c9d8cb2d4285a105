// The edge certificate commands end to end: custom certificates and
// certificate packs, the real binary against the fake service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/dns_e2e.hpp"

namespace {

using nlohmann::ordered_json;
using testsupport::PercentEncode;
using testsupport::ProcessResult;
using testsupport::RunOptions;

class CertificateE2E : public dnse2e::DnsE2ETest {
 protected:
  static std::string Zone() { return "/v1/" + testsupport::InstanceCrn(kSpec) + "/zones/z1"; }
  static std::string Packs() { return Zone() + "/ssl/certificate_packs/"; }
  static std::string Custom(const std::string& id = "") {
    std::string path = Zone() + "/custom_certificates";
    if (!id.empty()) path.append("/").append(PercentEncode(id));
    return path;
  }

  /// The pack list answer; `count` is what result_info says.
  void ServePacks(const ordered_json& packs, int count) {
    fake_.On("GET", Packs())
        .RespondJson({{"success", true}, {"result_info", {{"count", count}}}, {"result", packs}});
  }
};

using testsupport::Answer;

const ordered_json kCustomCert = {
    {"id", "c1"},         {"hosts", {"example.com", "www.example.com"}},
    {"issuer", "CA"},     {"signature", "S"},
    {"status", "active"}, {"bundle_method", "optimal"},
    {"zone_id", "z1"},    {"uploaded_on", "u"},
    {"modified_on", "m"}, {"expires_on", "e"},
    {"priority", 1},
};

const ordered_json kPackList = ordered_json::array({
    {{"id", "u-pack"},
     {"type", "zoraruzura"},
     {"hosts", {"example.com"}},
     {"primary_certificate", "u1"},
     {"certificates", {{{"id", "u1"}, {"signature", "sig1"}}, {{"id", "u2"}, {"signature", "sig2"}}}}},
    {{"id", "d-pack"},
     {"type", "dedicated"},
     {"hosts", {"example.com", "*.example.com"}},
     {"primary_certificate", "d1"}},
    {{"type", "custom"}, {"hosts", {"shop.example.com"}}, {"primary_certificate", "cust/1"}},
});

TEST_F(CertificateE2E, UploadSendsTheServiceBundleMethodAndShowsTheCertificate) {
  struct Case {
    std::string bundle;  // the member typed, "" for none
    ordered_json sent;
  };
  const Case cases[] = {
      {"", {{"certificate", "C"}, {"private_key", "K"}}},
      {R"(,"bundle_method":"compatible")",
       {{"certificate", "C"}, {"private_key", "K"}, {"bundle_method", "ubiquitous"}}},
      {R"(,"bundle_method":"modern")",
       {{"certificate", "C"}, {"private_key", "K"}, {"bundle_method", "optimal"}}},
      {R"(,"bundle_method":"user-defined")",
       {{"certificate", "C"}, {"private_key", "K"}, {"bundle_method", "force"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bundle);
    fake_.On("POST", Custom()).RespondJson(Answer(kCustomCert));

    ProcessResult r =
        Run({"certificate-upload", "z1", "-s", R"({"certificate":"C","private_key":"K")" + c.bundle + "}"});

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(fake_.Requests("POST", Custom()).back().Json(), c.sent);
    EXPECT_EQ(r.out,
              "Uploading custom certificate for DNS domain 'z1' ...\n"
              "OK\n"
              "                       \n"
              "    ID              c1   \n"
              "    Hosts           example.com, www.example.com   \n"
              "    Issuer          CA   \n"
              "    Signature       S   \n"
              "    Status          active   \n"
              "    Uploaded On     u   \n"
              "    Modified On     m   \n"
              "    Expires On      e   \n"
              "    Bundle method   modern   \n"
              "    Domain ID       z1   \n"
              "    Priority        1   \n");
  }
}

TEST_F(CertificateE2E, InputErrorsComeBeforeAnyRequest) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"certificate-upload"}, "Incorrect Usage. Either 'json-str' or 'json-file' is needed."},
      {{"certificate-upload", "-s", R"({"certificate":"C","private_key":"K"})"},
       "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
      {{"certificate-upload", "z1", "-s",
        R"({"certificate":"C","private_key":"K","bundle_method":"optimal"})"},
       "Incorrect Usage. Valid values for field 'BundleMethod' in json string/file are 'compatible', "
       "'modern', "
       "'user-defined'"},
      {{"certificate-update", "z1", "c1", "-s", R"({"bundle_method":"modern"})"},
       "Field 'Cert' in json string/file is required."},
      {{"certificate-update", "z1", "-s", "{}"},
       "Incorrect Usage. 'DNS_DOMAIN_ID' and 'CERT_ID' are both required."},
      {{"certificate-priority-change", "z1", "-s", R"({"certificates":[]})"},
       "No certificates is found in json string/file."},
      {{"certificate-priority-change", "z1", "-s",
        R"({"certificates":[{"id":"a","priority":2},{"id":"b"}]})"},
       "Field 'Priority' is missing in certificate 1."},
      {{"certificate-priority-change", "z1", "-s", R"({"certificates":[{"priority":2}]})"},
       "Field 'ID' is missing in certificate 0."},
      {{"certificate", "z1", "--universal", "--cert-id", "x"},
       "Incorrect Usage. Can not set '--universal' and '--cert-id' at the same time."},
      {{"certificate", "z1"},
       "Incorrect Usage. Flag missing. Either '--universal' or '--cert-id' should be given."},
      {{"certificate-delete", "z1"}, "Incorrect Usage. 'DNS_DOMAIN_ID' and 'CERT_ID' are both required."},
      {{"certificates", "z1", "--output", "table"}, "Unknow output format, only JSON is supported now."},
      {{"certificate-order", "z1", "--hostnames", ""},
       "Incorrect Usage. The value \"\" is not valid for \"--hostnames\". A host name can not be empty or "
       "blank."},
      {{"certificate-order", "z1", "--hostnames", "a.example.com", "--hostnames", " \t"},
       "Incorrect Usage. The value \" \t\" is not valid for \"--hostnames\". A host name can not be empty or "
       "blank."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.message);
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\n" + c.message + "\n\n");
  }
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(CertificateE2E, UpdateAndPriorityChangeSendTheParsedInput) {
  fake_.On("PATCH", Custom("c/1")).RespondJson(Answer(kCustomCert));
  auto list = Answer(ordered_json::array({kCustomCert}));
  list["result_info"] = {{"count", 1}};
  fake_.On("PUT", Custom("prioritize")).RespondJson(list);

  ProcessResult update = Run({"certificate-update", "z1", "c/1", "-s",
                              R"({"certificate":"C","private_key":"K","bundle_method":"user-defined"})"});
  ProcessResult priority = Run({"certificate-priority-change", "z1", "-s",
                                R"({"certificates":[{"id":"c2","priority":2},{"id":"c1","priority":1}]})"});

  ASSERT_EQ(update.exit_status, 0) << update;
  EXPECT_TRUE(update.out.starts_with("Updating custom certificate 'c/1' for DNS domain 'z1' ...\nOK\n"))
      << update;
  EXPECT_EQ(fake_.Requests("PATCH", Custom("c/1"))[0].body,
            R"({"certificate":"C","private_key":"K","bundle_method":"force"})");
  ASSERT_EQ(priority.exit_status, 0) << priority;
  EXPECT_EQ(fake_.Requests("PUT", Custom("prioritize"))[0].body,
            R"({"certificates":[{"id":"c2","priority":2},{"id":"c1","priority":1}]})");
  EXPECT_EQ(priority.out,
            "Re-prioritizing custom certificates for DNS domain 'z1' ...\n"
            "OK\n"
            "ID   Status   Expires On   Hosts   \n"
            "c1   active   e            example.com,www.example.com   \n");
}

TEST_F(CertificateE2E, OrderForTheDomainsOwnNameAndForGivenHostNames) {
  fake_.On("GET", Zone()).RespondJson(Answer({{"id", "z1"}, {"name", "example.com"}}));
  ordered_json pack = {{"id", "p1"}, {"type", "dedicated"}, {"hosts", {"example.com", "*.example.com"}}};
  fake_.On("POST", Packs()).Times(2).RespondJson(Answer(pack));

  ProcessResult own = Run({"certificate-order", "z1"});
  ProcessResult given = Run({"certificate-order", "z1", "--hostnames", "b.example.com,c.example.com",
                             "--hostnames", "a.example.com", "--output", "json"});

  ASSERT_EQ(own.exit_status, 0) << own;
  auto sent = fake_.Requests("POST", Packs());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, R"({"type":"dedicated","hosts":["example.com","*.example.com"]})");
  EXPECT_EQ(own.out,
            "Ordering certificate pack for DNS domain 'z1' ...\n"
            "OK\n"
            "Certificate pack is ordered successfully.\n"
            "                         \n"
            "ID                    p1   \n"
            "Type                  dedicated   \n"
            "Certificates             \n"
            "                         \n"
            "Hosts                 example.com, *.example.com   \n"
            "Primary certificate      \n");
  ASSERT_EQ(given.exit_status, 0) << given;
  // Each value is one host name, commas and all.
  EXPECT_EQ(sent[1].body,
            R"({"type":"dedicated_custom","hosts":["b.example.com,c.example.com","a.example.com"]})");
  EXPECT_EQ(ordered_json::parse(given.out), pack);
}

TEST_F(CertificateE2E, AnOrderTheServiceRefusesFailsWithItsReasonOrASayingOfItsOwn) {
  struct Case {
    ordered_json errors;
    std::string message;
    ordered_json messages = ordered_json::array();
  };
  const Case cases[] = {
      {ordered_json::array(
           {{{"code", 1400}, {"message", "too many packs"}}, {{"code", 2}, {"message", "later"}}}),
       "too many packs"},
      {ordered_json::array({"Hosts must be subdomains"}), "Hosts must be subdomains"},
      {ordered_json::array({{{"code", 1400}}}), "The service answered that the request failed:\n1400"},
      {ordered_json::array(), "The service did not order the certificate pack and gave no reason."},
      {nullptr, "The service did not order the certificate pack and gave no reason."},
      // Without errors, the first message is the reason.
      {ordered_json::array(), "pack limit reached",
       ordered_json::array({{{"code", 1002}, {"message", "pack limit reached"}}, "later"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    fake_.On("POST", Packs())
        .RespondJson(
            {{"success", false}, {"errors", c.errors}, {"messages", c.messages}, {"result", nullptr}});

    ProcessResult r = Run({"certificate-order", "z1", "--hostnames", "a.example.com"});

    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "Ordering certificate pack for DNS domain 'z1' ...\nFAILED\n" + c.message + "\n\n");
  }
}

// Ordering for the zone's own name orders nothing when the service does not
// say that name: a pack for "" and "*." would be paid for and secure nothing.
TEST_F(CertificateE2E, AnOrderForAZoneWithoutANameFailsBeforeOrdering) {
  const ordered_json zones[] = {
      {{"id", "z1"}},
      {{"id", "z1"}, {"name", nullptr}},
      {{"id", "z1"}, {"name", ""}},
      {{"id", "z1"}, {"name", " "}},
  };
  for (const auto& zone : zones) {
    SCOPED_TRACE(zone.dump());
    fake_.On("GET", Zone()).RespondJson(Answer(zone));

    ProcessResult r = Run({"certificate-order", "z1"});

    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(
        r.out,
        "FAILED\nThe name of DNS domain 'z1' is unknown: the service did not give it. No certificate pack "
        "was ordered.\n\n");
  }
  EXPECT_TRUE(fake_.Requests("POST", Packs()).empty());
}

TEST_F(CertificateE2E, ShowFindsThePackInTheListByIdPrimaryCertificateOrAsUniversal) {
  ServePacks(kPackList, 3);
  ServePacks(kPackList, 3);
  ServePacks(kPackList, 3);

  ProcessResult universal = Run({"certificate", "z1", "--universal"});
  ProcessResult custom = Run({"certificate", "z1", "--cert-id", "cust/1", "--output", "xml"});
  ProcessResult missing = Run({"certificate", "z1", "--cert-id", "u1"});

  ASSERT_EQ(universal.exit_status, 0) << universal;
  EXPECT_EQ(universal.out,
            "Getting details of universal certificate in DNS domain 'z1' ...\n"
            "OK\n"
            "                         \n"
            "Type                  universal   \n"
            "Certificates             \n"
            "    Signature         sig1, sig2   \n"
            "Hosts                 example.com   \n"
            "Primary certificate   u1   \n");
  // Any output value selects JSON here.
  ASSERT_EQ(custom.exit_status, 0) << custom;
  EXPECT_EQ(ordered_json::parse(custom.out), kPackList[2]);
  EXPECT_EQ(missing.exit_status, 1) << missing;
  EXPECT_EQ(
      missing.out,
      "Getting details of certificate 'u1' in DNS domain 'z1' ...\n"
      "FAILED\n"
      "Incorrect Usage. Invalid parameter. Can not found certificate with ID 'u1' in DNS domain 'z1'.\n\n");
}

TEST_F(CertificateE2E, ShowOfAUniversalPackOnAZoneWithoutOne) {
  ServePacks(ordered_json::array({kPackList[1]}), 1);

  ProcessResult r = Run({"certificate", "z1", "--universal"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(
      r.out.ends_with("FAILED\nIncorrect Usage. Invalid parameter. Can not found universal certificate in "
                      "DNS domain 'z1'.\n\n"))
      << r;
}

TEST_F(CertificateE2E, DeleteOfACustomCertificateAndOfAPackWithAndWithoutForce) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string stdin_text;
    std::string deleted;  // the path deleted, "" for none
    std::string out;
  };
  const std::string done =
      "Deleting certificate 'X' in DNS domain 'z1' ...\nOK\nCertificate 'X' was deleted successfully.\n";
  auto replaced = [](std::string text, const std::string& id) {
    for (auto at = text.find('X'); at != std::string::npos; at = text.find('X', at + id.size()))
      text.replace(at, 1, id);
    return text;
  };
  // The answer read is echoed after the question.
  const std::string prompt = "Are you sure you want to delete this certificate? [y/N]> ";
  const Case cases[] = {
      {"custom, forced",
       {"certificate-delete", "z1", "cust/1", "-f"},
       "",
       Custom("cust/1"),
       replaced(done, "cust/1")},
      {"pack, confirmed",
       {"certificate-delete", "z1", "d-pack"},
       "y\n",
       Packs() + "d-pack",
       prompt + "y\n" + replaced(done, "d-pack")},
      {"pack, declined", {"certificate-delete", "z1", "d-pack"}, "n\n", "", prompt + "n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServePacks(kPackList, 3);
    if (!c.deleted.empty()) fake_.On("DELETE", c.deleted).RespondJson(Answer({{"id", "x"}}));

    ProcessResult r = Run(c.args, RunOptions().Stdin(c.stdin_text));

    EXPECT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.out, c.out);
  }
  for (const auto& request : fake_.Requests())
    EXPECT_TRUE(request.method == "GET" || request.path == Custom("cust/1") ||
                request.path == Packs() + "d-pack")
        << request.method << " " << request.path;
}

TEST_F(CertificateE2E, DeleteOfAnUnknownIdFailsWithoutPrompting) {
  ServePacks(kPackList, 3);
  ServePacks(ordered_json::array(), 0);

  ProcessResult unknown = Run({"certificate-delete", "z1", "nope"}, RunOptions().Stdin("y\n"));
  ProcessResult empty = Run({"certificate-delete", "z1", "d-pack"}, RunOptions().Stdin("y\n"));

  for (const auto& r : {unknown, empty}) {
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out.find("Are you sure"), std::string::npos) << r;
  }
  EXPECT_EQ(
      unknown.out,
      "FAILED\nIncorrect Usage. Invalid parameter. Can not found certificate with ID 'nope' in DNS domain "
      "'z1'.\n\n");
}

TEST_F(CertificateE2E, ListPrintsTheTableThenOkAndNothingInJsonForAnEmptyZone) {
  ServePacks(kPackList, 3);
  ServePacks(ordered_json::array(), 0);
  ServePacks(ordered_json::array(), 0);

  ProcessResult full = Run({"certificates", "z1"});
  ProcessResult empty = Run({"certificates", "z1"});
  ProcessResult emptyJson = Run({"certificates", "z1", "--output", "JSON"});

  ASSERT_EQ(full.exit_status, 0) << full;
  EXPECT_EQ(full.out,
            "Retrieving certificates for DNS domain 'z1' ...\n"
            "ID       Type        Primary certificate   Hosts   \n"
            "         universal   u1                    example.com   \n"
            "d-pack   dedicated   d1                    example.com,*.example.com   \n"
            "         custom      cust/1                shop.example.com   \n"
            "OK\n");
  EXPECT_EQ(
      empty.out,
      "Retrieving certificates for DNS domain 'z1' ...\nNo certificates exist for DNS domain 'z1'.\nOK\n");
  EXPECT_EQ(emptyJson.exit_status, 0) << emptyJson;
  EXPECT_EQ(emptyJson.out, "");
}

// The paging block may be missing, or count nothing, while packs are listed:
// the list's entries decide.
TEST_F(CertificateE2E, ListAndDeleteGoByThePacksListedNotByTheirCount) {
  const ordered_json answers[] = {
      {{"success", true}, {"result", kPackList}},
      {{"success", true}, {"result_info", {{"count", 0}}}, {"result", kPackList}},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.dump());
    fake_.On("GET", Packs()).Times(3).RespondJson(answer);
    fake_.On("DELETE", Packs() + "d-pack").RespondJson(Answer({{"id", "d-pack"}}));

    ProcessResult table = Run({"certificates", "z1"});
    ProcessResult json = Run({"certificates", "z1", "--output", "JSON"});
    ProcessResult deleted = Run({"certificate-delete", "z1", "d-pack", "-f"});

    ASSERT_EQ(table.exit_status, 0) << table;
    EXPECT_EQ(table.out,
              "Retrieving certificates for DNS domain 'z1' ...\n"
              "ID       Type        Primary certificate   Hosts   \n"
              "         universal   u1                    example.com   \n"
              "d-pack   dedicated   d1                    example.com,*.example.com   \n"
              "         custom      cust/1                shop.example.com   \n"
              "OK\n");
    ASSERT_EQ(json.exit_status, 0) << json;
    EXPECT_EQ(ordered_json::parse(json.out), kPackList);
    EXPECT_EQ(deleted.exit_status, 0) << deleted;
    EXPECT_TRUE(deleted.out.ends_with("OK\nCertificate 'd-pack' was deleted successfully.\n")) << deleted;
  }
}

TEST_F(CertificateE2E, ATracedUploadMasksThePrivateKey) {
  const std::string key =
      "-----BEGIN PRIVATE KEY-----\\nMIIEvQIBADANBgkqhkiG9w0BAQEFAAS\\n-----END PRIVATE KEY-----\\n";
  fake_.On("POST", Custom()).RespondJson(Answer(kCustomCert));

  ProcessResult r =
      Run({"certificate-upload", "z1", "-s", R"({"certificate":"C","private_key":")" + key + "\"}"},
          RunOptions().Env("ORVANECLOUD_TRACE", "true"));

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_NE(fake_.Requests("POST", Custom())[0].body.find("MIIEvQIBADANBgkqhkiG9w0BAQEFAAS"),
            std::string::npos);
  EXPECT_NE(r.err.find(R"("private_key":"[PRIVATE DATA HIDDEN]")"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("MIIEvQIBADANBgkqhkiG9w0BAQEFAAS"), std::string::npos) << r.err;
}

// JSON allows any blanks, line breaks included, around a member's colon: the
// key is masked however the request body was typed and the answer written.
TEST_F(CertificateE2E, ATracedKeyIsMaskedWhateverBlanksStandAroundItsColon) {
  fake_.On("POST", Custom())
      .Respond(testsupport::Response::Text(
          "{\"success\":true,\"errors\":[],\"messages\":[],\"result\":{\"id\":\"c1\",\n"
          "  \"private_key\"\n  :\n  \"ANSWERKEYMATERIAL\"}}",
          200, "application/json"));

  ProcessResult r = Run({"certificate-upload", "z1", "-s",
                         "{\"certificate\":\"C\",\n \"private_key\"\r\n\t:\n \"TYPEDKEYMATERIAL\"}"},
                        RunOptions().Env("ORVANECLOUD_TRACE", "true"));

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_NE(fake_.Requests("POST", Custom())[0].body.find("TYPEDKEYMATERIAL"), std::string::npos);
  EXPECT_EQ(r.err.find("TYPEDKEYMATERIAL"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("ANSWERKEYMATERIAL"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(R"( "private_key":"[PRIVATE DATA HIDDEN]"})"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(R"(  "private_key":"[PRIVATE DATA HIDDEN]"}})"), std::string::npos) << r.err;
}

// A service that refuses a body may echo it, escaped, in its message: the
// credentials in JSON held in a string, at any depth, are masked in the trace
// like any other, in the body as typed and in the answer alike.
TEST_F(CertificateE2E, ATracedRefusalThatEchoesTheBodyMasksTheCredentialsInIt) {
  fake_.On("POST", Custom())
      .Respond(testsupport::Response::Text(
          R"({"success":false,"errors":[{"code":1002,"message":"invalid body: {\"private_key\" : )"
          R"(\"ANSWERKEY\", \"password\":\"ANSWERPW\\\"IN\\\\\", \"note\":\"{\\\"token\\\"\\n:)"
          R"( \\\"ANSWERTOKEN\\\"}\"}"}],"messages":[],"result":null})",
          400, "application/json"));

  ProcessResult r = Run({"certificate-upload", "z1", "-s",
                         R"({"certificate":"{\"password\" : \"TYPEDPASSWORD\"}","private_key":"K"})"},
                        RunOptions().Env("ORVANECLOUD_TRACE", "true"));

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_NE(fake_.Requests("POST", Custom())[0].body.find("TYPEDPASSWORD"), std::string::npos);
  for (const char* secret : {"ANSWERKEY", "ANSWERPW", "IN\\", "ANSWERTOKEN", "TYPEDPASSWORD"})
    EXPECT_EQ(r.err.find(secret), std::string::npos) << secret << "\n" << r.err;
  EXPECT_NE(r.err.find(R"({"certificate":"{\"password\":\"[PRIVATE DATA HIDDEN]\"}","private_key":)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(
      r.err.find(R"({\"private_key\":\"[PRIVATE DATA HIDDEN]\", \"password\":\"[PRIVATE DATA HIDDEN]\", )"
                 R"(\"note\":\"{\\\"token\\\":\\\"[PRIVATE DATA HIDDEN]\\\"}\"}"}])"),
      std::string::npos)
      << r.err;
}

}  // namespace
