/*
 * Tests the DNS-record calls against the fake service. It checks the method, path and body each
 * call sends, the query of the list, and how delete and undecodable answers fail. The single
 * record kRecord is the result of every successful answer.
 */
#include <gtest/gtest.h>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {
namespace {

using testsupport::FieldMap;
using testsupport::PercentEncode;

using testing::kCRN;
const std::string kRecords = std::string("/v1/") + kCRN + "/zones/z1/dns_records";

// A priority of 0 is included to show that a zero value survives decoding, not just non-zero ones.
const nlohmann::ordered_json kRecord = {
    {"id", "r/1"},  {"name", "www.example.com"},
    {"type", "MX"}, {"content", "mail.example.com"},
    {"ttl", 300},   {"priority", 0},
};

class DnsRecordsTest : public testing::ClientFixture {};

TEST_F(DnsRecordsTest, RecordOperationsUseTheirMethodPathAndBody) {
  // An id with a "/" stays one path segment.
  const std::string one = kRecords + "/" + PercentEncode("r/1");
  // The body has blanks and a newline, so comparing it byte for byte shows it travels unchanged.
  const std::string body = "{ \"name\" : \"www\",\n  \"type\": \"A\" }";
  struct Case {
    const char* method;
    std::string path;
    std::function<models::DnsRecordResponse(QuarnClient&)> call;
    std::string wantBody;
  };
  const Case cases[] = {
      {"POST", kRecords, [&](QuarnClient& c) { return c.DnsRecordCreate(kCRN, "z1", body); }, body},
      {"PUT", one, [&](QuarnClient& c) { return c.DnsRecordUpdate(kCRN, "z1", "r/1", body); }, body},
      {"GET", one, [&](QuarnClient& c) { return c.DnsRecordShow(kCRN, "z1", "r/1"); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    fake.On(c.method, c.path).RespondJson({{"success", true}, {"result", kRecord}});

    auto answer = c.call(Client());

    EXPECT_TRUE(answer.Success);
    EXPECT_EQ(answer.Result.ID, "r/1");
    EXPECT_EQ(answer.Result.Priority, 0);
    auto sent = fake.Requests(c.method, c.path);
    // Each case uses a different method, so exactly one request is expected per method and path.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.wantBody);
  }
}

TEST_F(DnsRecordsTest, DeleteSucceedsOnAnEmptyAnswerAndFailsOnAnErrorStatus) {
  // An empty 200 is success for delete, yet the same empty answer to show is an error (see the
  // last test).
  fake.On("DELETE", kRecords + "/r1").Respond(200, "");
  fake.On("DELETE", kRecords + "/r2").Respond(404, R"({"success":false})");

  Client().DnsRecordDelete(kCRN, "z1", "r1");
  try {
    Client().DnsRecordDelete(kCRN, "z1", "r2");
    FAIL() << "no error";
  } catch (const sdk::rest::ErrorResponse& e) {
    EXPECT_EQ(e.StatusCode, 404);
    // Message carries the answer body as received.
    EXPECT_EQ(e.Message, R"({"success":false})");
  }
}

// Params() is compared as key-value pairs. If "x&y=z" arrives as one content value, the value was
// encoded rather than split into more parameters.
TEST_F(DnsRecordsTest, ListSendsTheFiltersGivenAndAlwaysThePage) {
  struct Case {
    const char* name;
    std::vector<std::string> filters;  // type, name, content, order, direction, match
    int page, perPage;
    FieldMap want;
  };
  const Case cases[] = {
      {"no filters", {"", "", "", "", "", ""}, 1, 20, {{"page", "1"}, {"per_page", "20"}}},
      {"page 0 and a negative size go as given",
       {"", "", "", "", "", ""},
       0,
       -5,
       {{"page", "0"}, {"per_page", "-5"}}},
      {"every filter, values with blanks and &",
       {"TXT", "a b", "x&y=z", "ttl", "desc", "any"},
       3,
       50,
       {{"type", "TXT"},
        {"name", "a b"},
        {"content", "x&y=z"},
        {"order", "ttl"},
        {"direction", "desc"},
        {"match", "any"},
        {"page", "3"},
        {"per_page", "50"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.On("GET", kRecords)
        .RespondJson(
            {{"success", true},
             {"result", {kRecord}},
             {"result_info", {{"page", c.page}, {"per_page", 1}, {"count", 1}, {"total_count", 9}}}});

    const auto& f = c.filters;
    auto answer = Client().DnsRecordsList(kCRN, "z1", f[0], f[1], f[2], f[3], f[4], f[5], c.page, c.perPage);

    ASSERT_EQ(answer.Result.size(), 1u);
    EXPECT_EQ(answer.ResultInfo.TotalCount, 9);
    auto sent = fake.Requests("GET", kRecords);
    EXPECT_EQ(sent.back().Params(), c.want);
  }
}

TEST_F(DnsRecordsTest, AnswersThatDoNotDecodeAreErrors) {
  fake.On("GET", kRecords + "/r1").Respond(200, "");
  // "ttl" is a string where a number is expected, so decoding fails even though the status is 200.
  fake.On("GET", kRecords + "/r2").Respond(200, R"({"result":{"ttl":"long"}})");

  EXPECT_THROW(Client().DnsRecordShow(kCRN, "z1", "r1"), sdk::rest::ErrEmptyResponseBody);
  EXPECT_THROW(Client().DnsRecordShow(kCRN, "z1", "r2"), std::runtime_error);
}

}  // namespace
}  // namespace quarn::api
