/*
 * Tests the DNS zone file import and export calls. Import must send one multipart part named
 * "file" with the file's exact bytes, send the same bytes again after a token refresh, take
 * messages from the envelope when it has them, and throw before sending anything if the stream
 * cannot be read. Export must copy the answer's bytes to the stream unchanged and write nothing on
 * an error.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"
#include "tests/support/iam_service.hpp"

namespace quarn::api {
namespace {

using testing::kCRN;
// Import and export share this single path.
const std::string kBulk = std::string("/v1/") + kCRN + "/zones/z1/dns_records_bulk";

// Line ends and a missing final newline must survive both ways.
const std::string kZoneFile =
    "$ORIGIN example.com.\r\nwww 300 IN A 192.0.2.1\r\nmail IN MX 0 mx.example.com.";

// Import takes a shared stream, so the test bytes are wrapped in a shared istringstream.
std::shared_ptr<std::istream> Stream(const std::string& bytes) {
  return std::make_shared<std::istringstream>(bytes);
}

class ZoneFileTest : public testing::ClientFixture {};

TEST_F(ZoneFileTest, ImportUploadsOneFilePartAndResendsItAfterARefresh) {
  // Together with RejectStaleTokens, the first upload is answered 401, which makes the client
  // refresh its token and send the request again.
  testsupport::IamTokenEndpoint iam(fake, testsupport::kInitialRefreshToken, 1);
  iam.RejectStaleTokens();
  fake.On("POST", kBulk)
      .RespondJson({{"success", true}, {"result", {{"recs_added", 2}, {"total_records_parsed", 3}}}});

  auto answer = Client().DnsRecordsImport(kCRN, "z1", "/tmp/zones/example.txt", Stream(kZoneFile));

  EXPECT_EQ(answer.Result.Added, 2);
  EXPECT_EQ(answer.Result.Parsed, 3);
  auto sent = fake.Requests("POST", kBulk);
  // Two requests are expected: the rejected one and the resend.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].status, 401);
  // Both requests must carry the same single part; a resend that read the stream again would find
  // it empty.
  for (const auto& request : sent) {
    ASSERT_EQ(request.parts.size(), 1u);
    const auto& part = request.parts[0];
    EXPECT_EQ(part.name, "file");
    // The file name is sent exactly as given, directory part included.
    EXPECT_EQ(part.filename, "/tmp/zones/example.txt");
    // Import passes an empty content type for the file, and the part goes out as
    // application/octet-stream.
    EXPECT_EQ(part.content_type, "application/octet-stream");
    EXPECT_EQ(part.content, kZoneFile);
  }
  // The resend carries the token obtained by the refresh.
  EXPECT_EQ(sent[1].Header("Authorization"), iam.token());
}

// An absent or null envelope "messages" keeps the result's own messages. An envelope list replaces
// them, and an empty envelope list empties them.
TEST_F(ZoneFileTest, ImportTakesTheEnvelopeMessagesWhenItHasThem) {
  const nlohmann::ordered_json resultMessages = {{{"code", 1}, {"message", "in result"}}};
  struct Case {
    const char* name;
    nlohmann::ordered_json answer;
    std::vector<std::string> want;  // messages of the result
  };
  const Case cases[] = {
      {"no envelope messages", {{"result", {{"messages", resultMessages}}}}, {"in result"}},
      {"null envelope messages",
       {{"messages", nullptr}, {"result", {{"messages", resultMessages}}}},
       {"in result"}},
      {"envelope messages replace",
       {{"messages", {{{"code", 2}, {"message", "a"}}, {{"code", 3}, {"message", "b"}}}},
        {"result", {{"messages", resultMessages}}}},
       {"a", "b"}},
      {"an empty envelope list empties",
       {{"messages", nlohmann::ordered_json::array()}, {"result", {{"messages", resultMessages}}}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.On("POST", kBulk).RespondJson(c.answer);

    auto answer = Client().DnsRecordsImport(kCRN, "z1", "z.txt", Stream("x"));

    std::vector<std::string> got;
    // value_or treats messages that are absent in the result as an empty list.
    for (const auto& m : answer.Result.Messages.value_or(std::vector<models::ResponseInfo>{}))
      got.push_back(m.Message);
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(ZoneFileTest, ImportOfAStreamThatCannotBeReadSendsNothing) {
  auto broken = Stream("x");
  // Setting failbit makes the stream unreadable before the client touches it.
  broken->setstate(std::ios::failbit);

  // The import throws std::runtime_error, and the next line shows that no request was recorded.
  EXPECT_THROW(Client().DnsRecordsImport(kCRN, "z1", "z.txt", broken), std::runtime_error);
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(ZoneFileTest, ExportCopiesTheAnswerUnchangedAndNothingOnAnError) {
  // The path is registered twice; the test relies on the first call getting the 200 text and the
  // second call getting the 500.
  fake.On("GET", kBulk).Respond(testsupport::Response::Text(kZoneFile, 200, "text/plain"));
  fake.On("GET", kBulk).Respond(500, "zone export failed");

  std::ostringstream out;
  Client().DnsRecordsExport(kCRN, "z1", out);
  EXPECT_EQ(out.str(), kZoneFile);

  std::ostringstream failed;
  try {
    Client().DnsRecordsExport(kCRN, "z1", failed);
    FAIL() << "no error";
  } catch (const sdk::rest::ErrorResponse& e) {
    EXPECT_EQ(e.StatusCode, 500);
  }
  // The failed export writes nothing to the stream.
  EXPECT_EQ(failed.str(), "");
}

}  // namespace
}  // namespace quarn::api
