/*
 * Tests the firewall paths and calls. It covers how getFirewallsURL maps a kind, zone and id to a
 * path, and which HTTP method each operation uses. It also checks how the answer is typed by kind
 * and how refusals and delete failures surface. Finally, it checks how a list filter and the
 * events page become query parameters. Every test except the path test uses the fake service from
 * ClientFixture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api::firewall_test {
namespace {

using testsupport::FieldMap;
using testsupport::PercentEncode;

using testing::kCRN;
// kInstance is the path for rules without a zone, and kZone is the path for zone z1.
const std::string kInstance = std::string("/v1/") + kCRN;
const std::string kZone = kInstance + "/zones/z1";

// One access-rule-shaped answer serves every kind. The typing follows the kind that was asked for,
// not the content of the answer.
const nlohmann::ordered_json kRule = {
    {"id", "r1"},
    {"mode", "block"},
    {"description", "d"},
    {"configuration", {{"target", "ip"}, {"value", "192.0.2.1"}}},
};

class FirewallClientTest : public testing::ClientFixture {};

// Calls the static getFirewallsURL directly, without the fake.
TEST(FirewallPathTest, KindsZonesAndIds) {
  struct Case {
    const char* feature;
    const char* domain;
    const char* id;
    std::string want;
  };
  const std::string crn = kCRN;
  // A "-" in the kind becomes "_", and only access_rules gains "/rules". Without a zone, the kind
  // is ignored. An id of ".." becomes %2E%2E, so it cannot act as a dot segment.
  const Case cases[] = {
      {"access-rules", "z1", "", "/" + crn + "/zones/z1/firewall/access_rules/rules"},
      {"access-rules", "z1", "r1", "/" + crn + "/zones/z1/firewall/access_rules/rules/r1"},
      {"ua-rules", "z1", "", "/" + crn + "/zones/z1/firewall/ua_rules"},
      {"lockdowns", "z1", "r1", "/" + crn + "/zones/z1/firewall/lockdowns/r1"},
      {"access-rules", "", "", "/" + crn + "/firewall/access_rules/rules"},
      {"access-rules", "", "r1", "/" + crn + "/firewall/access_rules/rules/r1"},
      // Without a zone only the instance's access rules exist.
      {"ua-rules", "", "r1", "/" + crn + "/firewall/access_rules/rules/r1"},
      // Ids and kinds typed by a user stay one segment each.
      {"lockdowns", "x/../y?z", "a/b#c", "/" + crn + "/zones/x%2F..%2Fy%3Fz/firewall/lockdowns/a%2Fb%23c"},
      {"access-rules", "", "..", "/" + crn + "/firewall/access_rules/rules/%2E%2E"},
      {"ua/../rules", "z1", "", "/" + crn + "/zones/z1/firewall/ua%2F..%2Frules"},
  };
  // The inputs are streamed so that a failed expectation names its case.
  for (const auto& c : cases)
    EXPECT_EQ(QuarnClient::getFirewallsURL(c.feature, kCRN, c.domain, c.id), c.want)
        << c.feature << " " << c.domain << " " << c.id;
}

TEST_F(FirewallClientTest, RuleOperationsUseTheirMethodAndTypeTheResult) {
  const std::string body = "{ \"mode\": \"challenge\" }";
  struct Case {
    const char* name;
    const char* method;
    std::string path;
    std::function<models::FirewallResponse(QuarnClient&)> call;
    std::string wantBody;
    // Index 0 means untyped. Per the cases, access rules are 1, UA rules 2 and lockdowns 3.
    std::size_t wantIndex;  // the kind's record in FirewallRule
  };
  // Show and update fill an output argument. These helpers wrap them so each case can return the
  // response.
  auto show = [](const char* feature, const char* zone) {
    return [=](QuarnClient& c) {
      models::FirewallResponse r;
      c.FirewallShow(feature, kCRN, zone, "r1", r);
      return r;
    };
  };
  auto update = [&](const char* feature, const char* zone) {
    return [=](QuarnClient& c) {
      models::FirewallResponse r;
      c.FirewallUpdate(feature, kCRN, zone, "r1", body, r);
      return r;
    };
  };
  // Updating access rules uses PATCH, and the other kinds use PUT. "Lockdowns" with a capital is
  // not a known kind: it keeps its capital in the path, gets PUT, and leaves the result untyped
  // rather than throwing.
  const Case cases[] = {
      {"create access", "POST", kInstance + "/firewall/access_rules/rules",
       [&](QuarnClient& c) { return c.FirewallCreate("access-rules", kCRN, "", body); }, body, 1},
      {"create lockdown", "POST", kZone + "/firewall/lockdowns",
       [&](QuarnClient& c) { return c.FirewallCreate("lockdowns", kCRN, "z1", body); }, body, 3},
      {"show ua", "GET", kZone + "/firewall/ua_rules/r1", show("ua-rules", "z1"), "", 2},
      {"update access", "PATCH", kZone + "/firewall/access_rules/rules/r1", update("access-rules", "z1"),
       body, 1},
      {"update ua", "PUT", kZone + "/firewall/ua_rules/r1", update("ua-rules", "z1"), body, 2},
      {"update lockdown", "PUT", kZone + "/firewall/lockdowns/r1", update("lockdowns", "z1"), body, 3},
      {"an unknown kind stays untyped", "PUT", kZone + "/firewall/Lockdowns/r1", update("Lockdowns", "z1"),
       body, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.On(c.method, c.path).RespondJson({{"success", true}, {"result", kRule}});

    auto answer = c.call(Client());

    // Raw keeps the result as received, whatever the typing did.
    EXPECT_EQ(answer.Raw.at("id"), "r1");
    EXPECT_EQ(answer.Result.Typed.index(), c.wantIndex);
    auto sent = fake.Requests(c.method, c.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.wantBody);
    // None of these operations adds a query string.
    EXPECT_EQ(sent[0].query, "");
  }
}

// Each rule call must turn success false into a RefusalError. Its message lists each error as
// "code: message" after a fixed first line.
TEST_F(FirewallClientTest, ARuleAnswerThatSaysSuccessFalseIsAFailure) {
  const nlohmann::ordered_json refused = {{"success", false},
                                          {"errors", {{{"code", 10001}, {"message", "rule not found"}}}},
                                          {"messages", nlohmann::ordered_json::array()},
                                          {"result", nullptr}};
  fake.On("POST", kZone + "/firewall/ua_rules").RespondJson(refused);
  fake.On("GET", kZone + "/firewall/ua_rules/r1").RespondJson(refused);
  fake.On("PUT", kZone + "/firewall/lockdowns/r1").RespondJson(refused);
  fake.On("PATCH", kInstance + "/firewall/access_rules/rules/r1").RespondJson(refused);
  const std::function<void()> calls[] = {
      [&] { Client().FirewallCreate("ua-rules", kCRN, "z1", "{}"); },
      [&] {
        models::FirewallResponse r;
        Client().FirewallShow("ua-rules", kCRN, "z1", "r1", r);
      },
      [&] {
        models::FirewallResponse r;
        Client().FirewallUpdate("lockdowns", kCRN, "z1", "r1", "{}", r);
      },
      [&] {
        models::FirewallResponse r;
        Client().FirewallUpdate("access-rules", kCRN, "", "r1", "{}", r);
      },
  };
  // ADD_FAILURE is used instead of FAIL, so a call that wrongly succeeds does not stop the
  // remaining calls from being checked.
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const RefusalError& e) {
      EXPECT_EQ(e.what(),
                std::string("The service answered that the request failed:\n10001: rule not found"));
    }
  }
}

// Delete accepts an empty 200 without decoding it. A 404 throws ErrorResponse with that status.
TEST_F(FirewallClientTest, DeleteReadsNoAnswerAndReportsAFailedOne) {
  fake.On("DELETE", kInstance + "/firewall/access_rules/rules/r1").Respond(200, "");
  fake.On("DELETE", kZone + "/firewall/lockdowns/r2").Respond(404, R"({"success":false})");

  Client().FirewallDelete("access-rules", kCRN, "", "r1");
  try {
    Client().FirewallDelete("lockdowns", kCRN, "z1", "r2");
    FAIL() << "no error";
  } catch (const sdk::rest::ErrorResponse& e) {
    EXPECT_EQ(e.StatusCode, 404);
  }
}

// Each member of the filter object becomes one parameter. Strings go as they are, and whole
// numbers (including 1e2, which becomes "100") go in decimal. Null, 1.5, booleans and arrays go
// with an empty value, but their key is still sent. A filter of "null" sends nothing.
TEST_F(FirewallClientTest, ListTurnsTheFilterIntoQueryParameters) {
  struct Case {
    const char* name;
    std::string filter;
    FieldMap want;
  };
  const Case cases[] = {
      {"no filter", "", {}},
      {"null", "null", {}},
      {"texts, whole numbers and the rest",
       R"({"mode": "block", "page": 2, "per_page": 1e2, "notes": null, "x": 1.5, "on": true, "l": [1]})",
       {{"l", ""},
        {"mode", "block"},
        {"notes", ""},
        {"on", ""},
        {"page", "2"},
        {"per_page", "100"},
        {"x", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.On("GET", kZone + "/firewall/ua_rules")
        .RespondJson({{"success", true}, {"result", {kRule}}, {"result_info", {{"total_count", 1}}}});

    auto answer = Client().FirewallsList("ua-rules", kCRN, "z1", c.filter);

    // UA rules are typed as index 2, which holds UserAgentRules.
    ASSERT_EQ(answer.Result.Typed.index(), 2u);
    EXPECT_EQ(std::get<models::UserAgentRules>(answer.Result.Typed).size(), 1u);
    EXPECT_EQ(answer.ResultInfo.TotalCount, 1);
    // Requests() with no arguments covers every recorded request, and back() is the one this case
    // just made.
    EXPECT_EQ(fake.Requests().back().Params(), c.want);
  }
}

// A filter that is not a JSON object throws DecodeError before any request is made: an array,
// broken JSON, or a bare string.
TEST_F(FirewallClientTest, AFilterThatIsNotAnObjectSendsNothing) {
  for (const char* filter : {"[1]", "{", "\"page\""}) {
    EXPECT_THROW(Client().FirewallsList("access-rules", kCRN, "", filter), models::DecodeError) << filter;
  }
  EXPECT_TRUE(fake.Requests().empty()) << fake.Describe();
}

TEST_F(FirewallClientTest, EventsAskForAPageOnlyWhenOneIsGiven) {
  const std::string events = kZone + "/firewall/events";
  // Only a positive page is sent. Both 0 and -1 give no query, and each stub is tied to the exact
  // query text expected.
  const std::pair<int, std::string> cases[] = {{1, "page=1"}, {3, "page=3"}, {0, ""}, {-1, ""}};
  for (const auto& [page, query] : cases) {
    fake.On("GET", events)
        .Query(query)
        .RespondJson({{"success", true},
                      {"result", {{{"id", "e1"}, {"triggered_rule_ids", {"r1"}}}}},
                      {"result_info", {{"next_page_id", "n2"}}}});

    auto answer = Client().FirewallEventsGet(kCRN, "z1", page);

    ASSERT_EQ(answer.Result.size(), 1u);
    EXPECT_EQ(answer.ResultInfo.NextPageID, "n2");
  }
  // The zone id stays one segment.
  fake.On("GET", kInstance + "/zones/" + PercentEncode("z/../1") + "/firewall/events").Respond(200, "{}");
  Client().FirewallEventsGet(kCRN, "z/../1", 0);
}

}  // namespace
}  // namespace quarn::api::firewall_test
