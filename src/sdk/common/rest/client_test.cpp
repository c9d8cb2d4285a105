/*
 * Tests drive Client against a local HTTP server that records each request it receives and answers
 * as set by Answer or Handle. They cover how bodies, queries and headers are sent, how defaults
 * yield to request headers, how answers are decoded or written raw, which error is thrown at each
 * stage, replacing defaults while sending, and refusing an unverifiable TLS peer.
 */
#include "sdk/common/rest/client.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "sdk/skyvar/http/curl_transport.hpp"
#include "sdk/skyvar/http/url.hpp"
#include "tests/support/local_http_server.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::rest {
namespace {

// Passes requests to the real transport and keeps what it was handed.
class Recorder : public http::RoundTripper {
 public:
  // Records the request after the client prepared it, so the test sees the exact headers and body
  // handed to the transport.
  http::Response RoundTrip(const http::Request& request) override {
    sent.push_back(request);
    return http::DefaultTransport()->RoundTrip(request);
  }
  http::Response Stream(const http::Request& request, const http::BodyWriter& body) override {
    sent.push_back(request);
    return http::DefaultTransport()->Stream(request, body);
  }
  std::string AcceptEncoding() const override { return http::DefaultTransport()->AcceptEncoding(); }
  std::vector<http::Request> sent;
};

struct Record {
  std::string name;
  bool paused = false;
};
// to_json writes an ordered_json so the fields keep the order name, paused. from_json reads
// nlohmann::json, so the client decodes Record through that type.
void to_json(nlohmann::ordered_json& j, const Record& r) {
  j = {{"name", r.name}, {"paused", r.paused}};
}
void from_json(const nlohmann::json& j, Record& r) {
  j.at("name").get_to(r.name);
  j.at("paused").get_to(r.paused);
}

class RestClient : public testing::Test {
 protected:
  testsupport::LocalHttpServer server;
  Client client;
};

TEST_F(RestClient, SendsEachBodyKindAsBuilt) {
  struct Case {
    const char* name;
    Request request;
    std::string method, contentType, body;
  };
  Case cases[] = {
      {"json value", PatchRequest(server.URL("/r")).Body(Record{"a<b", true}), "PATCH", "application/json",
       R"({"name":"a\u003cb","paused":true})"},
      {"text sent unchanged", PostRequest(server.URL("/r")).Body("{\"x\": 1}\r\n\xff"), "POST",
       "application/json", "{\"x\": 1}\r\n\xff"},
      {"stream", PutRequest(server.URL("/r")).Body(std::make_shared<std::istringstream>("streamed")), "PUT",
       "application/json", "streamed"},
      {"form fields in name order",
       PostRequest(server.URL("/r")).Field("b", "2").Field("a", "x y*").Field("a", "~"), "POST",
       "application/x-www-form-urlencoded", "a=x+y%2A&a=~&b=2"},
      {"no body", GetRequest(server.URL("/r")), "GET", "application/json", ""},
  };
  for (auto& c : cases) {
    client.Do(c.request);
    auto got = server.Requests().back();
    EXPECT_EQ(got.method, c.method) << c.name;
    EXPECT_EQ(got.Header("Content-Type"), c.contentType) << c.name;
    EXPECT_EQ(got.Header("Accept"), "application/json") << c.name;
    // This is the encoding list the default transport reports through AcceptEncoding in this test
    // environment.
    EXPECT_EQ(got.Header("Accept-Encoding"), "gzip, deflate") << c.name;
    EXPECT_EQ(got.body, c.body) << c.name;
  }
}

// Sends one multipart request twice. The file stream can only be read once, yet both sends must
// carry the same bytes and the same boundary.
TEST_F(RestClient, MultipartBodyIsResentWithTheSameBytes) {
  testsupport::TempDir dir;
  std::ofstream(dir / "zone.txt") << "www 300 IN A 1.2.3.4\n";
  auto recorder = std::make_shared<Recorder>();
  Client recording(recorder);
  auto request =
      PostRequest(server.URL("/v1/import"))
          .File("file", {"dir/zone \"a\".txt", std::make_shared<std::ifstream>(dir / "zone.txt"), ""})
          .Field("note", "n");

  recording.Do(request);
  recording.Do(request);

  ASSERT_EQ(recorder->sent.size(), 2u);
  const auto& first = recorder->sent[0];
  std::string type = first.Header.Get("Content-Type");
  ASSERT_THAT(type, testing::StartsWith("multipart/form-data; boundary="));
  // The boundary is everything after the first '=' of the Content-Type.
  std::string b = type.substr(type.find('=') + 1);
  // Quotes in the file name are escaped with a backslash, and a file given an empty type is sent
  // as application/octet-stream.
  EXPECT_EQ(first.Body,
            "--" + b +
                "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"dir/zone \\\"a\\\".txt\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\nwww 300 IN A 1.2.3.4\n\r\n--" +
                b + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nn\r\n--" + b + "--\r\n");
  EXPECT_EQ(recorder->sent[1].Body, first.Body);
  EXPECT_EQ(recorder->sent[1].Header, first.Header);
  for (const auto& got : server.Requests()) {
    auto file = got.files.find("file");
    ASSERT_NE(file, got.files.end());
    EXPECT_EQ(file->second.content, "www 300 IN A 1.2.3.4\n");
    EXPECT_EQ(got.files.find("note")->second.content, "n");
  }
}

// Query values added with Query are merged with the URL's own and sorted by name (a=1 before b=2).
// A URL with no added values keeps its order (z before a). '/' and '&' are percent-encoded while
// '~' is not, and paths with ".." or "::" go out unchanged.
TEST_F(RestClient, BuildsTheQueryAndKeepsPathsAsWritten) {
  const std::pair<Request, std::string> cases[] = {
      {GetRequest(server.URL("/q?b=2")).Query("a", "1"), "/q?a=1&b=2"},
      {GetRequest(server.URL("/q?z=1&a=2")), "/q?z=1&a=2"},
      {GetRequest(server.URL("/q")).Query("s", "a b*~/&").Query("metrics", "x").Query("s", "2"),
       "/q?metrics=x&s=a+b%2A~%2F%26&s=2"},
      {GetRequest(server.URL("/v1/crn:v1:x:a/1::/zones/../dns_records")),
       "/v1/crn:v1:x:a/1::/zones/../dns_records"},
  };
  for (auto [request, target] : cases) {
    client.Do(request);
    EXPECT_EQ(server.Requests().back().target, target);
  }
}

// Header names match without regard to case: the request's "authorization" suppresses the default
// "Authorization", and the default X-AUTH-USER-TOKEN is read back as X-Auth-User-Token.
TEST_F(RestClient, RequestHeadersWinOverDefaults) {
  http::Header defaults;
  defaults.Set("Authorization", "Bearer default");
  defaults.Set("X-AUTH-USER-TOKEN", "Bearer default");
  client.SetDefaultHeader(defaults);
  auto request = GetRequest(server.URL("/r"))
                     .Set("authorization", "Bearer own")
                     .Set("Accept", "text/plain")
                     .Set("Accept-Encoding", "identity");

  client.Do(request);

  auto got = server.Requests().back();
  EXPECT_EQ(got.Header("Authorization"), "Bearer own");
  EXPECT_EQ(got.Header("Accept-Encoding"), "identity");
  EXPECT_EQ(got.Header("X-Auth-User-Token"), "Bearer default");
  EXPECT_EQ(got.Header("Accept"), "text/plain");
  EXPECT_EQ(got.Header("Content-Type"), "application/json");
}

TEST_F(RestClient, DecodesTheFirstJSONValueOrWritesRawBytes) {
  // Two JSON values in one body; only the first is decoded, so the name must be "first".
  server.Answer(200, R"({"name":"first","paused":false} {"name":"second","paused":true})");
  Record record;
  auto request = GetRequest(server.URL("/r"));
  client.Do(request, record);
  EXPECT_EQ(record.name, "first");

  server.Answer(200, "$ORIGIN example.com.\r\nwww IN A 1.2.3.4\r\n", "text/plain");
  std::ostringstream out;
  client.Do(request, out);
  EXPECT_EQ(out.str(), "$ORIGIN example.com.\r\nwww IN A 1.2.3.4\r\n");
}

// The 404 body is under 1024 bytes, so what() shows it whole.
TEST_F(RestClient, ErrorAnswers) {
  auto request = GetRequest(server.URL("/r"));
  Record record;

  server.Answer(404, "{\"errors\":[\"not found\"]}\n");
  try {
    client.Do(request, record);
    ADD_FAILURE() << "no error";
  } catch (const ErrorResponse& e) {
    EXPECT_EQ(e.StatusCode, 404);
    EXPECT_EQ(e.Message, "{\"errors\":[\"not found\"]}\n");
    EXPECT_STREQ(e.what(),
                 "Error response from server. Status code: 404; message: {\"errors\":[\"not found\"]}\n");
  }

  server.Handle([](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  // A 204 has no body: the typed Do needs a value and throws, while the plain Do returns normally.
  EXPECT_THROW(client.Do(request, record), ErrEmptyResponseBody);
  EXPECT_NO_THROW(client.Do(request));

  // A long error page is shown cut, at a character boundary; the body is kept whole.
  const std::string page = std::string(1023, 'x') + "\xc3\xa9" + std::string(5000, 'y');
  server.Answer(502, page);
  try {
    client.Do(request);
    ADD_FAILURE() << "no error";
  } catch (const ErrorResponse& e) {
    EXPECT_EQ(e.Message, page);
    // 1023 + 2 + 5000 = 6025 bytes, cut at 1023, so 5002 bytes are reported as left out.
    EXPECT_EQ(std::string(e.what()), "Error response from server. Status code: 502; message: " +
                                         std::string(1023, 'x') + " ... (5002 more bytes)");
  }

  server.Answer(200, "<html>");
  // "<html>" is not JSON, so the parser fails. The next answer is valid JSON whose name is a
  // number, so from_json fails; both become DecodeError.
  EXPECT_THROW(client.Do(request, record), DecodeError);
  server.Answer(200, R"({"name":1,"paused":false})");
  EXPECT_THROW(client.Do(request, record), DecodeError);
}

TEST_F(RestClient, FailuresBeforeAnAnswer) {
  // The port is read before the server stops, so the first case targets a port where nothing
  // listens.
  auto port = std::to_string(server.port());
  server.Stop();
  struct Case {
    Request request;
    std::string text;
  };
  // Each failure comes before any answer: a refused connection, a URL with no scheme, and a header
  // value holding CR LF, which is rejected before sending.
  Case cases[] = {
      {GetRequest("http://127.0.0.1:" + port + "/x"), "Get \"http://127.0.0.1:" + port + "/x\": "},
      {DeleteRequest("/v1/x"), "Delete \"/v1/x\": unsupported protocol scheme \"\""},
      {GetRequest("http://127.0.0.1:" + port + "/x").Set("X-A", "a\r\nX-B: b"),
       "Get \"http://127.0.0.1:" + port + "/x\": invalid header field value for \"X-A\""},
  };
  for (auto& c : cases) {
    try {
      client.Do(c.request);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const http::TransportError& e) {
      EXPECT_THAT(e.what(), testing::StartsWith(c.text));
    }
  }
  auto badUrl = GetRequest("http://127.0.0.1/%zz").Query("a", "1");
  // An invalid percent escape in the URL surfaces as URLError, not as TransportError.
  EXPECT_THROW(client.Do(badUrl), http::URLError);
}

TEST_F(RestClient, DefaultHeadersReplacedWhileSending) {
  auto headers = [](const std::string& token) {
    http::Header h;
    h.Set("Authorization", token);
    h.Set("X-Auth-User-Token", token);
    return h;
  };
  client.SetDefaultHeader(headers("Bearer 0"));
  std::vector<std::thread> senders;
  // Four threads send ten requests each (40 in all) while the main thread replaces the defaults 40
  // times. Each request's two headers must agree, showing that every send used one whole set.
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&] {
      for (int i = 0; i < 10; ++i) {
        auto request = GetRequest(server.URL("/r"));
        client.Do(request);
      }
    });
  }
  for (int i = 1; i <= 40; ++i) client.SetDefaultHeader(headers("Bearer " + std::to_string(i)));
  for (auto& s : senders) s.join();

  ASSERT_EQ(server.Requests().size(), 40u);
  for (const auto& got : server.Requests())
    EXPECT_EQ(got.Header("Authorization"), got.Header("X-Auth-User-Token"));
}

TEST(RestClientTLS, RefusesAPeerItCannotVerify) {
  testsupport::TempDir dir;
  auto cert = dir / "cert.pem", key = dir / "key.pem";
  auto make =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -days 1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate here";
  testsupport::ScopedEnv env;
  // Both spellings are set so a proxy from the environment cannot stand between the client and the
  // local server.
  env.Set("NO_PROXY", "127.0.0.1");
  env.Set("no_proxy", "127.0.0.1");
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  tls.Get(".*",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  int port = tls.bind_to_any_port("127.0.0.1");
  // The server loops on its own thread; the test waits until it runs before connecting.
  std::thread loop([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  Client client;
  auto request = GetRequest("https://127.0.0.1:" + std::to_string(port) + "/");
  // The certificate is not trusted, so the handshake must fail with TransportError.
  EXPECT_THROW(client.Do(request), http::TransportError);

  // Stops the server before joining, so listen_after_bind returns and the thread can end.
  tls.stop();
  loop.join();
}

}  // namespace
}  // namespace sdk::rest
