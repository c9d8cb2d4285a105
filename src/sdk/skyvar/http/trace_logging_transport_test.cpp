#include "sdk/skyvar/http/trace_logging_transport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <sstream>

#include "sdk/common/rest/client.hpp"
#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/trace/trace.hpp"
#include "tests/support/local_http_server.hpp"

namespace sdk::http {
namespace {

using testing::HasSubstr;
using testing::Not;

// Collects every message written to the trace, one entry per write.
class RecordingPrinter : public trace::Printer {
 public:
  void Print(std::string_view message) override {
    std::lock_guard lock(mu_);
    messages.emplace_back(message);
  }
  std::vector<std::string> messages;

 private:
  std::mutex mu_;
};

class TraceTransport : public testing::Test {
 protected:
  void SetUp() override {
    i18n::Init();
    trace::SetLogger(printer);
  }
  void TearDown() override { trace::SetLogger(std::make_shared<trace::NullLogger>()); }

  std::shared_ptr<RecordingPrinter> printer = std::make_shared<RecordingPrinter>();
  testsupport::LocalHttpServer server;
};

const char* kTime = R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d)\])";

TEST_F(TraceTransport, DumpsRequestAndResponseWithCredentialsMasked) {
  server.Handle([](const httplib::Request&, httplib::Response& res) {
    res.set_header("x-request-id", "7");
    res.set_content(R"({"access_token":"secret-a","token_type":"bearer"})", "application/json");
  });
  rest::Client client(
      NewTraceLoggingTransport(nullptr, [](std::string_view l) { return "<" + std::string(l) + ">"; }));
  Header defaults;
  defaults.Set("Authorization", "Bearer secret-t");
  defaults.Set("X-AUTH-USER-TOKEN", "Bearer secret-t");
  client.SetDefaultHeader(defaults);
  auto request =
      rest::PostRequest(server.URL("/v1/zones")).Query("apikey", "secret-k").Body(std::string("{\"n\":1}"));

  auto response = client.Do(request);

  EXPECT_EQ(response.Body, R"({"access_token":"secret-a","token_type":"bearer"})");
  ASSERT_EQ(printer->messages.size(), 2u);
  const auto& req = printer->messages[0];
  const auto& res = printer->messages[1];
  EXPECT_TRUE(std::regex_search(req, std::regex(std::string("^\n<REQUEST:> ") + kTime + "\n"))) << req;
  EXPECT_THAT(req, HasSubstr("\nPOST /v1/zones?apikey=[PRIVATE DATA HIDDEN] HTTP/1.1\r\nHost: 127.0.0.1:" +
                             std::to_string(server.port()) + "\r\nContent-Length: 7\r\n"));
  EXPECT_THAT(req, HasSubstr("\r\nAuthorization: [PRIVATE DATA HIDDEN]\n"));
  EXPECT_THAT(req, HasSubstr("\nX-Auth-User-Token: [PRIVATE DATA HIDDEN]\n"));
  EXPECT_THAT(req, testing::EndsWith("\n\r\n{\"n\":1}\n"));
  EXPECT_TRUE(
      std::regex_search(res, std::regex(std::string("^\n<RESPONSE:> ") + kTime + R"( <Elapsed:> \d+ms\n)")))
      << res;
  EXPECT_THAT(res, HasSubstr("ms\nHTTP/1.1 200 OK\r\n"));
  EXPECT_THAT(res, HasSubstr("\r\nX-Request-Id: 7\r\n"));
  EXPECT_THAT(res, HasSubstr(R"({"access_token":"[PRIVATE DATA HIDDEN]","token_type":"bearer"})"));
  for (const auto& m : printer->messages) EXPECT_THAT(m, Not(HasSubstr("secret-"))) << m;
}

TEST_F(TraceTransport, HidesMultipartContent) {
  rest::Client client(NewTraceLoggingTransport());
  auto request =
      rest::PostRequest(server.URL("/v1/import"))
          .File("file", {"zone.txt", std::make_shared<std::istringstream>("www IN A 1.2.3.4"), ""});

  client.Do(request);

  ASSERT_EQ(printer->messages.size(), 3u);
  EXPECT_THAT(printer->messages[0], HasSubstr("Content-Type: multipart/form-data; boundary="));
  EXPECT_THAT(printer->messages[0], testing::EndsWith("\r\n\r\n\n"));
  EXPECT_EQ(printer->messages[1], "[MULTIPART/FORM-DATA CONTENT HIDDEN]\n");
  EXPECT_THAT(printer->messages[2], HasSubstr("RESPONSE:"));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].files.find("file")->second.content, "www IN A 1.2.3.4");
}

TEST_F(TraceTransport, AStreamedAnswerIsShownWithoutItsBodyAndTheRequestAsSent) {
  server.Answer(200, "{\"RayID\":\"4a1\"}\n", "application/x-ndjson");
  rest::Client client(NewTraceLoggingTransport());
  auto request = rest::GetRequest(server.URL("/v1/logs"));
  std::string streamed;

  client.Stream(request, [&](std::string_view piece) { streamed.append(piece); });

  EXPECT_EQ(streamed, "{\"RayID\":\"4a1\"}\n");
  ASSERT_EQ(printer->messages.size(), 2u);
  EXPECT_THAT(printer->messages[0], HasSubstr("\r\nAccept-Encoding: gzip, deflate\r\n"));
  EXPECT_EQ(server.Requests().back().Header("Accept-Encoding"), "gzip, deflate");
  EXPECT_THAT(printer->messages[1], HasSubstr("\r\nContent-Type: application/x-ndjson\r\n"));
  EXPECT_THAT(printer->messages[1], testing::EndsWith("\r\n\r\n[STREAMED BODY NOT SHOWN: 16 BYTES]\n"));

  // An answer that fails is held, so the trace shows it whole.
  server.Answer(404, "no such zone", "text/plain");
  EXPECT_THROW(client.Stream(request, [&](std::string_view piece) { streamed.append(piece); }),
               rest::ErrorResponse);
  EXPECT_THAT(printer->messages.back(), testing::EndsWith("\r\n\r\nno such zone\n"));
}

TEST_F(TraceTransport, ConnectionFailureLeavesOnlyTheRequest) {
  server.Stop();
  rest::Client client(NewTraceLoggingTransport());
  auto request = rest::GetRequest(server.URL("/v1/zones"));

  EXPECT_THROW(client.Do(request), TransportError);

  ASSERT_EQ(printer->messages.size(), 1u);
  EXPECT_THAT(printer->messages[0], HasSubstr("REQUEST:"));
}

}  // namespace
}  // namespace sdk::http
