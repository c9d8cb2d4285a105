/*
 * Tests the WAF calls of QuarnClient against the fixture's fake service. Each test registers a
 * canned answer on `fake`, calls the client through `Client()`, and then reads the recorded
 * requests to check the method, path, query and body. Ids that hold reserved characters are given
 * to the client raw and expected percent-encoded in the path, so a path segment cannot spill into
 * the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api::waf_test {
namespace {

using testsupport::FieldMap;
using testsupport::PercentEncode;

using testing::kCRN;
// Expected path prefix for zone "z1" of instance kCRN; every expected URL in this file starts from
// it.
const std::string kZone = std::string("/v1/") + kCRN + "/zones/z1";
// Ids a user may type that would address something else if inserted raw.
const std::string kPackage = "p/1?x";
const std::string kPackages = kZone + "/firewall/waf/packages";
// The expected path holds the encoded id, so a client that inserted "p/1?x" raw would send a
// different path plus a query and would not match the registered route.
const std::string kOnePackage = kPackages + "/" + PercentEncode(kPackage);

// Success envelope with an empty error list, a single message "m" and the given result; the list
// test checks that "m" comes back in Messages.
nlohmann::ordered_json Answer(const nlohmann::ordered_json& result) {
  return {{"success", true},
          {"errors", nlohmann::ordered_json::array()},
          {"messages", {"m"}},
          {"result", result}};
}

class WafTest : public testing::ClientFixture {};

// Table-driven test: each case pairs a client call with the method, path and body it must produce,
// and an empty body means the request carried none.
TEST_F(WafTest, EachOperationSendsItsMethodPathAndBody) {
  const std::string group = kOnePackage + "/groups/" + PercentEncode("g#1");
  // The rule id ".." must be sent as %2E%2E, so the dots stay a literal segment instead of being
  // read as a step up the path.
  const std::string rule = kOnePackage + "/rules/%2E%2E";
  struct Case {
    const char* name;
    const char* method;
    std::string path;
    std::function<std::string(QuarnClient&)> call;  // the id of the result
    std::string body;
  };
  const Case cases[] = {
      {"setting show", "GET", kZone + "/settings/waf",
       [](QuarnClient& c) { return c.WafSettingShow(kCRN, "z1").Result.ID; }, ""},
      {"setting update", "PATCH", kZone + "/settings/waf",
       [](QuarnClient& c) { return c.WafSettingUpdate(kCRN, "z1", "on").Result.ID; }, R"({"value":"on"})"},
      {"package show", "GET", kOnePackage,
       [](QuarnClient& c) { return c.WafPackageShow(kCRN, "z1", kPackage).Result.ID; }, ""},
      {"group show", "GET", group,
       [](QuarnClient& c) { return c.WafGroupShow(kCRN, "z1", kPackage, "g#1").Result.ID; }, ""},
      {"group update", "PATCH", group,
       [](QuarnClient& c) { return c.WafGroupUpdate(kCRN, "z1", kPackage, "g#1", "off").Result.ID; },
       R"({"mode":"off"})"},
      {"rule show", "GET", rule,
       [](QuarnClient& c) { return c.WafRuleShow(kCRN, "z1", kPackage, "..").Result.ID; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The route is registered with an empty query, so these calls are expected to send no query
    // string.
    fake.On(c.method, c.path).Query("").RespondJson(Answer({{"id", "x1"}}));

    // Getting "x1" back shows that the envelope's result was decoded into Result.ID.
    EXPECT_EQ(c.call(Client()), "x1");

    auto sent = fake.Requests(c.method, c.path);
    // ASSERT rather than EXPECT, so sent[0] is never read when no request was recorded.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.body);
  }
}

// An empty sensitivity or mode leaves that member out of the body, both empty give "{}", and when
// both are given sensitivity comes first.
TEST_F(WafTest, PackageUpdateSendsOnlyTheMembersGiven) {
  struct Case {
    std::string sensitivity, mode, body;
  };
  const Case cases[] = {
      {"low", "", R"({"sensitivity":"low"})"},
      {"", "block", R"({"action_mode":"block"})"},
      {"high", "challenge", R"({"sensitivity":"high","action_mode":"challenge"})"},
      {"", "", "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    fake.On("PATCH", kOnePackage).RespondJson(Answer({{"id", "p1"}, {"sensitivity", "low"}}));

    auto answer = Client().WafPackageUpdate(kCRN, "z1", kPackage, c.sensitivity, c.mode);

    EXPECT_EQ(answer.Result.Sensitivity, "low");
    // Requests from earlier iterations stay recorded, so back() reads the request this iteration
    // just made.
    EXPECT_EQ(fake.Requests("PATCH", kOnePackage).back().body, c.body);
  }
}

// Only the exact lowercase "on" and "off" go under "owasp"; every other value, including "On",
// goes under "quarn", so the match is case-sensitive.
TEST_F(WafTest, RuleModeGoesUnderTheWrapperItsValueSelects) {
  const std::string rule = kOnePackage + "/rules/100";
  struct Case {
    const char* mode;
    const char* body;
  };
  const Case cases[] = {
      {"on", R"({"owasp":{"mode":"on"}})"},
      {"off", R"({"owasp":{"mode":"off"}})"},
      {"On", R"({"quarn":{"mode":"On"}})"},
      {"block", R"({"quarn":{"mode":"block"}})"},
      {"simulate", R"({"quarn":{"mode":"simulate"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The nested group in the answer checks that Result.Group is decoded as well as the top-level
    // fields.
    fake.On("PATCH", rule).RespondJson(Answer({{"id", "100"}, {"group", {{"id", "g1"}, {"name", "n"}}}}));

    auto answer = Client().WafRuleUpdate(kCRN, "z1", kPackage, "100", c.mode);

    EXPECT_EQ(answer.Result.Group.ID, "g1");
    EXPECT_EQ(fake.Requests("PATCH", rule).back().body, c.body);
  }
}

// Group and rule lists send page and per_page as given, and the package list sends no query at
// all.
TEST_F(WafTest, ListsSendTheirPageAsAQueryAndReadTheWholeEnvelope) {
  const nlohmann::ordered_json info = {
      {"page", 2}, {"per_page", 50}, {"total_pages", 4}, {"count", 1}, {"total_count", 151}};
  auto answer = Answer(nlohmann::ordered_json::array({{{"id", "e1"}}}));
  answer["result_info"] = info;
  fake.On("GET", kOnePackage + "/groups").Query("page=2&per_page=50").RespondJson(answer);
  // Zero and a negative size are expected in the query unchanged, so the client neither clamps nor
  // drops them.
  fake.On("GET", kOnePackage + "/rules").Query("page=0&per_page=-1").RespondJson(answer);
  fake.On("GET", kPackages).Query("").RespondJson(answer);

  auto groups = Client().WafGroupList(kCRN, "z1", kPackage, 2, 50);
  auto rules = Client().WafRuleList(kCRN, "z1", kPackage, 0, -1);
  auto packages = Client().WafPackageList(kCRN, "z1");

  // Items is optional, and at(0) throws when the list is empty, which fails the test.
  EXPECT_EQ(groups.Result.Items->at(0).ID, "e1");
  EXPECT_EQ(groups.ResultInfo.TotalPages, 4);
  EXPECT_EQ(rules.Result.Items->at(0).ID, "e1");
  EXPECT_EQ(rules.ResultInfo.TotalCount, 151);
  EXPECT_EQ(packages.Result.Items->at(0).ID, "e1");
  // Messages come from the envelope, not from the result.
  EXPECT_EQ(packages.Messages, std::vector<std::string>{"m"});
}

// A 403 surfaces as sdk::rest::ErrorResponse that carries the status code, with the raw response
// body as Message.
TEST_F(WafTest, AFailedAnswerIsTheRestLayersErrorUnchanged) {
  fake.On("GET", kZone + "/settings/waf").Respond(403, R"({"success":false,"errors":["denied"]})");

  try {
    Client().WafSettingShow(kCRN, "z1");
    // Reached only when the call returns without throwing.
    FAIL() << "no error";
  } catch (const sdk::rest::ErrorResponse& e) {
    EXPECT_EQ(e.StatusCode, 403);
    EXPECT_EQ(e.Message, R"({"success":false,"errors":["denied"]})");
  }
}

}  // namespace
}  // namespace quarn::api::waf_test
