/*
 * Tests the zone calls against the fake service: create, show, pause and resume, paged listing,
 * the name lookup, remove, the activation check and DNSSEC. Each test registers its answers on
 * `fake`, calls `Client()`, and then checks the decoded model and the recorded request.
 */
#include <gtest/gtest.h>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"
#include "sdk/common/rest/client.hpp"

namespace quarn::api {
namespace {

using testing::kCRN;
// Base path for the zones of instance kCRN.
const std::string kZones = std::string("/v1/") + kCRN + "/zones";

// A zone with a fixed name and two name servers; the paused flag comes from the caller.
nlohmann::ordered_json Zone(const std::string& id, bool paused) {
  return {{"id", id},
          {"name", "example.com"},
          {"status", "active"},
          {"paused", paused},
          {"name_servers", {"ns1.example.net", "ns2.example.net"}}};
}

// Success envelope with null messages, so decoding has to accept null there.
nlohmann::ordered_json Envelope(const nlohmann::ordered_json& result) {
  return {{"success", true},
          {"errors", nlohmann::ordered_json::array()},
          {"messages", nullptr},
          {"result", result}};
}

class ZonesTest : public testing::ClientFixture {};

TEST_F(ZonesTest, EachOperationSendsItsRequestAndDecodesTheZone) {
  struct Case {
    std::string name, method, path, body;
    std::function<models::Domain()> call;
  };
  // The id is one path segment: a "/" in it must not reach another resource.
  const std::string id = "z/1";
  // The slash in "z/1" is expected as %2F.
  const std::string zonePath = kZones + "/z%2F1";
  const Case cases[] = {
      {"create", "POST", kZones, R"({"name":"example.com"})",
       [&] { return Client().DomainCreate(kCRN, "example.com").Result; }},
      {"show", "GET", zonePath, "", [&] { return Client().DomainShow(kCRN, id).Result; }},
      {"pause", "PATCH", zonePath, R"({"paused":true})",
       [&] { return Client().DomainUpdate(kCRN, id, true).Result; }},
      {"resume", "PATCH", zonePath, R"({"paused":false})",
       [&] { return Client().DomainUpdate(kCRN, id, false).Result; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the "pause" case answers with paused true, so Paused is checked with both values.
    fake.On(c.method, c.path).RespondJson(Envelope(Zone("z1", c.name == "pause")));

    models::Domain zone = c.call();

    EXPECT_EQ(zone.ID, "z1");
    EXPECT_EQ(zone.Paused, c.name == "pause");
    ASSERT_TRUE(zone.NameServers);
    EXPECT_EQ(zone.NameServers->size(), 2u);
    auto sent = fake.Requests().back();
    EXPECT_EQ(sent.body, c.body);
    // None of these calls sends a query string.
    EXPECT_EQ(sent.query, "");
  }
}

TEST_F(ZonesTest, ListSendsPageAndSizeAsGiven) {
  fake.On("GET", kZones)
      .Query("page=1&per_page=20")
      .RespondJson(Envelope({Zone("a", false), Zone("b", true)}));
  // Page 0 and size -5 are expected in the query unchanged.
  fake.On("GET", kZones).Query("page=0&per_page=-5").RespondJson(Envelope(nlohmann::ordered_json::array()));

  auto first = Client().Domains(kCRN, 1, 20);
  auto odd = Client().Domains(kCRN, 0, -5);

  ASSERT_EQ(first.Result.size(), 2u);
  // begin()[1] is the second zone in the answer.
  EXPECT_EQ(first.Result.begin()[1].ID, "b");
  // An empty result array still gives present Items, just with none in them.
  EXPECT_TRUE(odd.Result.Items.has_value());
  EXPECT_TRUE(odd.Result.empty());
}

TEST_F(ZonesTest, NameIsTheShownZonesName) {
  fake.On("GET", kZones + "/z1").RespondJson(Envelope(Zone("z1", false)));
  fake.On("GET", kZones + "/z2").Respond(404, "no such zone");

  EXPECT_EQ(Client().GetDomainName(kCRN, "z1"), "example.com");
  // The 404 from the show call comes out of GetDomainName as ErrorResponse.
  EXPECT_THROW(Client().GetDomainName(kCRN, "z2"), sdk::rest::ErrorResponse);
}

TEST_F(ZonesTest, RemoveReturnsTheAnswersMessages) {
  fake.On("DELETE", kZones + "/z1").RespondJson({{"success", true}, {"messages", {"zone removed", "bye"}}});
  // A result with no messages gives an empty list.
  fake.On("DELETE", kZones + "/z2").RespondJson({{"success", true}, {"result", {{"id", "z2"}}}});
  fake.On("DELETE", kZones + "/z3").Respond(200, "");

  EXPECT_EQ(Client().DomainRemove(kCRN, "z1"), (std::vector<std::string>{"zone removed", "bye"}));
  EXPECT_TRUE(Client().DomainRemove(kCRN, "z2").empty());
  // A delete is done whatever the body of its successful answer.
  EXPECT_TRUE(Client().DomainRemove(kCRN, "z3").empty());
}

TEST_F(ZonesTest, ActivationCheckIsActiveExactlyWhenTheAnswerHasAMessage) {
  const std::string check = kZones + "/z1/activation_check";
  fake.On("PUT", check).RespondJson({{"success", true}, {"messages", {{{"code", 1}, {"message", "ok"}}}}});
  // The four answers on this path are given in order to the four calls below.
  fake.On("PUT", check).RespondJson({{"success", true}, {"messages", nlohmann::ordered_json::array()}});
  fake.On("PUT", check).RespondJson({{"success", true}});
  fake.On("PUT", check).Respond(200, "");

  // Results in order: a message gives true, an empty list gives false, absent messages give false,
  // and an empty 200 body throws.
  EXPECT_TRUE(Client().DomainActivationCheck(kCRN, "z1"));
  EXPECT_FALSE(Client().DomainActivationCheck(kCRN, "z1"));
  EXPECT_FALSE(Client().DomainActivationCheck(kCRN, "z1"));
  EXPECT_ANY_THROW(Client().DomainActivationCheck(kCRN, "z1"));
  // None of the activation checks sends a body.
  for (const auto& r : fake.Requests()) EXPECT_EQ(r.body, "");
}

TEST_F(ZonesTest, DNSSecFillsTheCallersRecord) {
  fake.On("GET", kZones + "/z1/dnssec").RespondJson(Envelope({{"status", "active"}, {"modified_on", "x"}}));

  models::DomainDNSSecResponse answer;
  // DomainDNSSecShow fills the record passed in and returns nothing.
  Client().DomainDNSSecShow(kCRN, "z1", answer);

  EXPECT_EQ(answer.Result.Status, "active");
}

}  // namespace
}  // namespace quarn::api
