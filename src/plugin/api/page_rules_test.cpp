#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api::page_rules_test {
namespace {

using testsupport::PercentEncode;

using testing::kCRN;
const std::string kRules = std::string("/v1/") + kCRN + "/zones/z1/pagerules";

const nlohmann::ordered_json kRule = {
    {"id", "p1"}, {"targets", nlohmann::ordered_json::array()}, {"status", "active"}, {"priority", 1}};

class PageRulesTest : public testing::ClientFixture {};

TEST_F(PageRulesTest, OperationsUseTheirMethodPathAndBody) {
  // An id that looks like a path stays one segment of this rule's path.
  const std::string tricky = "../dns_records/R1?x";
  const std::string one = kRules + "/" + PercentEncode(tricky);
  const std::string body = "{ \"targets\": [],\n \"actions\": [] }";
  struct Case {
    const char* method;
    std::string path;
    std::function<models::PageRuleResponse(QuarnClient&)> call;
    std::string wantBody;
  };
  const Case cases[] = {
      {"POST", kRules, [&](QuarnClient& c) { return c.PageRuleCreate(kCRN, "z1", body); }, body},
      {"PUT", one, [&](QuarnClient& c) { return c.PageRuleUpdate(kCRN, "z1", tricky, body); }, body},
      {"GET", one, [&](QuarnClient& c) { return c.PageRuleShow(kCRN, "z1", tricky); }, ""},
      {"DELETE", one, [&](QuarnClient& c) { return c.PageRuleDelete(kCRN, "z1", tricky); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    fake.On(c.method, c.path).RespondJson({{"success", true}, {"errors", {"e"}}, {"result", kRule}});

    auto answer = c.call(Client());

    EXPECT_TRUE(answer.Success);
    EXPECT_EQ(answer.Errors, std::vector<std::string>{"e"});
    EXPECT_EQ(answer.Result.ID, "p1");
    auto sent = fake.Requests(c.method, c.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.wantBody);
  }
}

TEST_F(PageRulesTest, ListDecodesTheRulesInOrder) {
  auto second = kRule;
  second["id"] = "p2";
  fake.On("GET", kRules).Query("").RespondJson({{"success", true}, {"result", {kRule, second}}});

  auto answer = Client().PageRuleList(kCRN, "z1");

  ASSERT_EQ(answer.Result.size(), 2u);
  EXPECT_EQ(answer.Result.begin()[1].ID, "p2");
}

TEST_F(PageRulesTest, DeleteIsDoneOnAnySuccessStatusAndFailsOnAnErrorStatus) {
  fake.On("DELETE", kRules + "/p1").Respond(204, "");
  fake.On("DELETE", kRules + "/p2").Respond(404, R"({"success":false})");

  EXPECT_EQ(Client().PageRuleDelete(kCRN, "z1", "p1").Result.ID, "");
  try {
    Client().PageRuleDelete(kCRN, "z1", "p2");
    FAIL() << "no error";
  } catch (const sdk::rest::ErrorResponse& e) {
    EXPECT_EQ(e.StatusCode, 404);
    EXPECT_EQ(e.Message, R"({"success":false})");
  }
}

}  // namespace
}  // namespace quarn::api::page_rules_test
