/*
 * Tests the certificate calls of QuarnClient against the fake service that ClientFixture holds.
 * Each test registers canned answers on `fake` by method and path, calls through Client(), and
 * checks two things: the decoded result and the requests the fake recorded. Every path is built
 * from kZone, where the zone id "z/1" appears percent-encoded as a single segment. The tests cover
 * certificate packs, custom certificates (upload, update, show and priority) and origin
 * certificates.
 */
#include <gtest/gtest.h>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api::certificates_test {
namespace {

using testsupport::PercentEncode;

using testing::kCRN;
const std::string kZone = std::string("/v1/") + kCRN + "/zones/z%2F1";
// kPacks ends in a slash, so a pack id is appended to it directly. kCustom and kOrigin need "/"
// before an id.
const std::string kPacks = kZone + "/ssl/certificate_packs/";
const std::string kCustom = kZone + "/custom_certificates";
const std::string kOrigin = kZone + "/origin_certificates";

// A minimal successful answer. Its result id "c1" is what each custom-certificate case checks.
const nlohmann::ordered_json kOk = {{"success", true}, {"result", {{"id", "c1"}}}};

class CertificatesTest : public testing::ClientFixture {};

TEST_F(CertificatesTest, PackListAndOrderUseTheCollectionPathWithItsTrailingSlash) {
  fake.On("GET", kPacks)
      .RespondJson({{"success", true},
                    {"result_info", {{"count", 1}}},
                    {"result", {{{"type", "zoraruzura"}, {"primary_certificate", "u1"}}}}});
  // The order stub answers with an HTTP success but success false. The refusal checked below
  // therefore comes from the envelope's flag, not from the status.
  fake.On("POST", kPacks).RespondJson({{"success", false}, {"errors", {{{"code", 1}, {"message", "no"}}}}});

  auto list = Client().ListCerts(kCRN, "z/1");

  EXPECT_EQ(list.ResultInfo.Count, 1);
  ASSERT_EQ(list.Result.size(), 1u);
  EXPECT_EQ(list.Result.Search("")->PrimaryCertificate, "u1");
  // An answer that says success false is the client's failure.
  EXPECT_THROW(Client().OrderCert(kCRN, "z/1", "dedicated_custom", {"a.example.com", "b,c.example.com"}),
               RefusalError);
  // The request is recorded even though the call threw. Hosts go out as a JSON array in the order
  // given. "b,c.example.com" stays one string and is not split at its comma.
  EXPECT_EQ(fake.Requests("POST", kPacks)[0].body,
            R"({"type":"dedicated_custom","hosts":["a.example.com","b,c.example.com"]})");
}

// DeleteCert picks its path from the pack type. "custom" and "legacy_custom" go to the
// custom-certificate path. Any other text goes to the pack path, including "Custom" with a
// capital, so the match is case-sensitive.
TEST_F(CertificatesTest, DeleteGoesWhereThePackTypeSays) {
  struct Case {
    const char* type;
    std::string path;
  };
  // The "/" in the id must reach the path encoded, so the id stays one segment under either
  // collection.
  const std::string id = "c/1";
  const Case cases[] = {
      {"custom", kCustom + "/" + PercentEncode(id)},
      {"legacy_custom", kCustom + "/" + PercentEncode(id)},
      {"Custom", kPacks + PercentEncode(id)},
      {"dedicated", kPacks + PercentEncode(id)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    fake.On("DELETE", c.path).RespondJson({{"success", true}, {"result", {{"id", id}}}});

    auto answer = Client().DeleteCert(kCRN, "z/1", c.type, id);

    EXPECT_EQ(answer.Result.Id, id);
  }
}

// Bodies leave out empty fields. An upload with an empty bundle method sends only the certificate
// and key. An update with every field empty sends "{}", and show sends no body at all.
TEST_F(CertificatesTest, CustomCertificateBodiesHoldOnlyWhatIsGiven) {
  struct Case {
    const char* name;
    std::function<models::CustomCertResponse(QuarnClient&)> call;
    const char* method;
    std::string path;
    std::string body;
  };
  const Case cases[] = {
      {"upload without bundle method",
       [](QuarnClient& c) {
         return c.UploadCustomCert(kCRN, "z/1", {"C", "K", ""});
       },
       "POST", kCustom, R"({"certificate":"C","private_key":"K"})"},
      {"upload with bundle method",
       [](QuarnClient& c) {
         return c.UploadCustomCert(kCRN, "z/1", {"C", "K", "optimal"});
       },
       "POST", kCustom, R"({"certificate":"C","private_key":"K","bundle_method":"optimal"})"},
      {"update of the key only",
       [](QuarnClient& c) {
         // "c?1" reaches the path as c%3F1, so the "?" cannot start a query string.
         return c.UpdateCustomCert(kCRN, "z/1", "c?1", {"", "K", ""});
       },
       "PATCH", kCustom + "/c%3F1", R"({"private_key":"K"})"},
      {"update of nothing", [](QuarnClient& c) { return c.UpdateCustomCert(kCRN, "z/1", "c1", {}); }, "PATCH",
       kCustom + "/c1", "{}"},
      {"show", [](QuarnClient& c) { return c.CustomCertShow(kCRN, "z/1", "c1"); }, "GET", kCustom + "/c1",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.On(c.method, c.path).RespondJson(kOk);

    auto answer = c.call(Client());

    EXPECT_EQ(answer.Result.ID, "c1");
    auto sent = fake.Requests(c.method, c.path);
    // Both upload cases POST to kCustom, so the second one finds two recorded requests there.
    // back() checks the newest one.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().body, c.body);
  }
}

// Entries go out in the order given, b before a, not sorted by id or by priority.
TEST_F(CertificatesTest, PriorityChangeSendsTheEntriesInTheirOrder) {
  fake.On("PUT", kCustom + "/prioritize")
      .RespondJson(
          {{"success", true}, {"result", {{{"id", "b"}, {"priority", 1}}, {{"id", "a"}, {"priority", 2}}}}});

  auto answer = Client().CustomCertsPriorityUpdate(kCRN, "z/1", {{{"b", 1}, {"a", 2}}});

  EXPECT_EQ(answer.Result.size(), 2u);
  EXPECT_EQ(fake.Requests("PUT", kCustom + "/prioritize")[0].body,
            R"({"certificates":[{"id":"b","priority":1},{"id":"a","priority":2}]})");
}

TEST_F(CertificatesTest, OriginCertificateOperations) {
  // The create body is caller text with spaces and a newline. The POST check below shows it is
  // sent unchanged, not re-encoded.
  const std::string body = "{ \"request_type\": \"origin-rsa\",\n \"hostnames\": [\"a\"] }";
  const nlohmann::ordered_json cert = {{"id", "o/1"}, {"hostnames", {"a"}}, {"private_key", "K"}};
  fake.On("POST", kOrigin).RespondJson({{"success", true}, {"result", cert}});
  fake.On("GET", kOrigin).RespondJson({{"success", true}, {"result", {cert}}});
  fake.On("GET", kOrigin + "/o%2F1").RespondJson({{"success", true}, {"result", cert}});
  // Delete answers with status 200 and a body that is not JSON. The call below still must not
  // throw, so delete does not decode its answer.
  fake.On("DELETE", kOrigin + "/o%2F1").Respond(200, "not json");

  auto created = Client().OriginCertificateCreate(kCRN, "z/1", body);
  auto list = Client().OriginCertificatesList(kCRN, "z/1");
  auto shown = Client().OriginCertificateShow(kCRN, "z/1", "o/1");
  Client().OriginCertificateDelete(kCRN, "z/1", "o/1");

  EXPECT_EQ(fake.Requests("POST", kOrigin)[0].body, body);
  // The private key returned by create is kept in the decoded result.
  EXPECT_EQ(created.Result.PrivateKey, "K");
  EXPECT_EQ(list.Result.size(), 1u);
  EXPECT_EQ(shown.Result.Id, "o/1");
}

}  // namespace
}  // namespace quarn::api::certificates_test
