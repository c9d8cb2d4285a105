/*
 * Exercises the fake service end to end through real HTTP. Each test starts a FakeService on
 * loopback and registers routes with On. It then sends requests with SendHttp or a raw socket and
 * checks both the reply and what Requests() recorded. Requests no route takes get status 599 and
 * are reported by Verify, which the tests capture with EXPECT_NONFATAL_FAILURE. ArrivalLatch holds
 * handlers so the tests can observe concurrent requests and recording that happens before an
 * answer. The last test checks the percent-encoding helpers on their own.
 */
#include "tests/support/fake_service.hpp"

#include <arpa/inet.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/arrival_latch.hpp"
#include "tests/support/http_request.hpp"

namespace testsupport {
namespace {

// Sends a GET with optional "Name: value" header lines, no body and no parts, to the service's
// base URL plus target.
HttpReply Get(const FakeService& fake, const std::string& target, std::vector<std::string> headers = {}) {
  return SendHttp({"GET", fake.BaseUrl() + target, std::move(headers), "", {}});
}

TEST(FakeService, RecordsTheRequestExactlyAsSentAndAnswersWithTheRoute) {
  FakeService fake;
  // A CRN with its scope "/" kept, an id encoded as one segment, and a dot segment.
  const std::string path =
      "/v1/crn:v1:skyvar:public:quarnline-svcs:global:a/1234:abcd::/zones/a%2F..%2Fb/../x";
  fake.On("PATCH", path)
      .Query("include=%2A&q=a+b&q=c%26d")
      .Respond({201, R"({"ok":true})", "application/json", {{"X-Request-Id", "r-1"}}});

  // The URL is sent as is, so the encoded slash and the dot segments reach the fake unchanged and
  // r.path must equal the route's path byte for byte.
  HttpReply reply = SendHttp({"PATCH",
                              fake.BaseUrl() + path + "?include=%2A&q=a+b&q=c%26d",
                              {"Authorization: Bearer abc", "X-AUTH-USER-TOKEN: Bearer abc"},
                              R"({"value":"on"})",
                              {}});

  EXPECT_EQ(reply.status, 201);
  EXPECT_EQ(reply.body, R"({"ok":true})");
  EXPECT_NE(reply.headers.find("X-Request-Id: r-1"), std::string::npos) << reply.headers;
  auto requests = fake.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& r = requests[0];
  EXPECT_EQ(r.method, "PATCH");
  EXPECT_EQ(r.target, path + "?include=%2A&q=a+b&q=c%26d");
  EXPECT_EQ(r.path, path);
  EXPECT_EQ(r.query, "include=%2A&q=a+b&q=c%26d");
  // Params decodes the query: %2A becomes *, + becomes a space and %26 becomes &, and both q
  // fields are kept in order.
  EXPECT_EQ(r.Params(), (FieldMap{{"include", "*"}, {"q", "a b"}, {"q", "c&d"}}));
  EXPECT_EQ(r.Header("authorization"), "Bearer abc") << "header names ignore case";
  EXPECT_EQ(r.Header("X-Auth-User-Token"), "Bearer abc");
  EXPECT_FALSE(r.HasHeader("REMOTE_ADDR")) << "only what the client sent";
  EXPECT_EQ(r.body, R"({"value":"on"})");
  EXPECT_EQ(r.Json()["value"], "on");
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(fake.Requests("PATCH", path).size(), 1u);
  EXPECT_TRUE(fake.Requests("GET", path).empty());
}

// One row of the route table: how to narrow the route, the request's method and target, and
// whether the route should answer it.
struct MatchCase {
  const char* name;
  std::function<void(RouteBuilder&)> setup;
  std::string method;
  std::string target;
  bool matches;
};

TEST(FakeService, RouteMatchingTable) {
  // Query compares the raw query string exactly, so order and encoding matter and an empty setting
  // demands no query at all. Params needs only the given decoded fields among the query's. Method
  // and path compare exactly, including case and trailing slash.
  const std::vector<MatchCase> cases = {
      {"any query without a query setting", [](auto&) {}, "GET", "/p?x=1", true},
      {"exact raw query", [](auto& r) { r.Query("a=1&b=2"); }, "GET", "/p?a=1&b=2", true},
      {"exact query in another order", [](auto& r) { r.Query("a=1&b=2"); }, "GET", "/p?b=2&a=1", false},
      {"exact query encoded differently", [](auto& r) { r.Query("include=%2A"); }, "GET", "/p?include=*",
       false},
      {"empty query setting, no query", [](auto& r) { r.Query(""); }, "GET", "/p", true},
      {"empty query setting, a query", [](auto& r) { r.Query(""); }, "GET", "/p?a=1", false},
      {"decoded subset",
       [](auto& r) {
         r.Params({{"q", "a b"}});
       },
       "GET", "/p?x=1&q=a%20b", true},
      {"decoded subset missing",
       [](auto& r) {
         r.Params({{"q", "a b"}});
       },
       "GET", "/p?q=ab", false},
      {"other method", [](auto&) {}, "POST", "/p", false},
      {"trailing slash", [](auto&) {}, "GET", "/p/", false},
      {"other case", [](auto&) {}, "GET", "/P", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService fake;
    // Each row gets a fresh service whose GET /p route is Optional, so a row that misses the route
    // fails only through the unexpected request, which EXPECT_NONFATAL_FAILURE captures.
    RouteBuilder route = fake.On("GET", "/p").Optional().Respond(200, "hit");
    c.setup(route);
    HttpReply reply = SendHttp({c.method, fake.BaseUrl() + c.target, {}, "", {}});
    if (c.matches) {
      EXPECT_EQ(reply.status, 200);
      EXPECT_EQ(reply.body, "hit");
    } else {
      // 599 is the fake's answer to a request that no route takes.
      EXPECT_EQ(reply.status, 599);
      EXPECT_NONFATAL_FAILURE(fake.Verify(), "unexpected request " + c.method + " " + c.target);
    }
  }
}

TEST(FakeService, RawPathIsComparedUndecoded) {
  FakeService fake;
  // Both routes can coexist because paths are compared undecoded: a%2Fb does not match a/b.
  fake.On("GET", "/zones/a%2Fb").Respond(200, "encoded");
  fake.On("GET", "/zones/a/b").Respond(200, "plain");
  EXPECT_EQ(Get(fake, "/zones/a/b").body, "plain");
  EXPECT_EQ(Get(fake, "/zones/a%2Fb").body, "encoded");
}

// Routes for the same request are used in the order they were added, one request each; the third
// request finds them used up and is recorded with 599.
TEST(FakeService, RoutesForTheSameRequestAnswerInTurnThenTheRequestIsUnexpected) {
  FakeService fake;
  fake.On("GET", "/t").Respond(401, "expired");
  fake.On("GET", "/t").Respond(200, "fresh");
  EXPECT_EQ(Get(fake, "/t").status, 401);
  EXPECT_EQ(Get(fake, "/t").body, "fresh");
  EXPECT_EQ(Get(fake, "/t").status, 599);
  EXPECT_NONFATAL_FAILURE(fake.Verify(), "unexpected request GET /t (its routes were used up)");
  std::vector<int> statuses;
  for (const auto& r : fake.Requests()) statuses.push_back(r.status);
  EXPECT_EQ(statuses, (std::vector<int>{401, 200, 599}));
}

TEST(FakeService, RoutesUsedLessThanTheyAskForFailVerifyOnce) {
  struct Case {
    const char* name;
    std::function<void(RouteBuilder&)> setup;
    int requests;
    const char* failure;  // nullptr: none
  };
  // Without a count a route expects exactly one use; Times(n) expects n, AnyTimes expects at least
  // one, and Optional lowers the minimum to zero.
  const std::vector<Case> cases = {
      {"once, unused", [](auto&) {}, 0, "route GET /u was used 0 time(s), expected 1"},
      {"twice, used once", [](auto& r) { r.Times(2); }, 1, "route GET /u was used 1 time(s), expected 2"},
      {"any times, unused", [](auto& r) { r.AnyTimes(); }, 0, "expected at least 1"},
      {"any times, used thrice", [](auto& r) { r.AnyTimes(); }, 3, nullptr},
      {"optional, unused", [](auto& r) { r.Optional(); }, 0, nullptr},
      {"optional any times, used twice", [](auto& r) { r.AnyTimes().Optional(); }, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService fake;
    RouteBuilder route = fake.On("GET", "/u");
    c.setup(route);
    for (int i = 0; i < c.requests; ++i) EXPECT_EQ(Get(fake, "/u").status, 200);
    if (c.failure) EXPECT_NONFATAL_FAILURE(fake.Verify(), c.failure);
    // Nothing is reported a second time (the destructor verifies again).
    fake.Verify();
  }
}

TEST(FakeService, RecordsMultipartPartsInOrder) {
  FakeService fake;
  fake.On("POST", "/import").RespondJson({{"success", true}});
  using namespace std::string_literals;
  // The content holds a CRLF, a line that looks like a delimiter and an embedded NUL (kept by the
  // s suffix), so parts must be cut only at the real boundary and kept byte for byte.
  const std::string zone = "example.com. 300 IN A 192.0.2.1\r\n--not-a-boundary\r\n\0end"s;
  HttpReply reply = SendHttp({"POST",
                              fake.BaseUrl() + "/import",
                              {},
                              "",
                              {{"file", "zone.txt", "text/plain", zone}, {"comment", "", "", "second"}}});
  EXPECT_EQ(reply.status, 200);
  auto requests = fake.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& parts = requests[0].parts;
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].name, "file");
  EXPECT_EQ(parts[0].filename, "zone.txt");
  EXPECT_EQ(parts[0].content_type, "text/plain");
  EXPECT_EQ(parts[0].content, zone);
  EXPECT_EQ(parts[1].name, "comment");
  EXPECT_EQ(parts[1].filename, "");
  EXPECT_EQ(parts[1].content, "second");
  // libcurl chooses the boundary, so only the prefix is checked.
  EXPECT_EQ(requests[0].Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
}

TEST(FakeService, HoldsThirtyRequestsInFlightAtOnce) {
  FakeService fake;
  constexpr int kRequests = 30;
  ArrivalLatch latch(kRequests);
  // Every handler waits at the latch up to five seconds for all thirty to arrive; if the fake
  // served fewer at once, some would time out and answer 504 "alone".
  fake.On("GET", "/slow").Times(kRequests).RespondWith([&](const RecordedRequest&) {
    return latch.ArriveAndWait(std::chrono::seconds(5)) ? Response::Text("together")
                                                        : Response::Text("alone", 504);
  });
  std::vector<HttpReply> replies(kRequests);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRequests; ++i) {
    threads.emplace_back([&, i] {
      try {
        replies[i] = Get(fake, "/slow");
      } catch (const std::exception& e) {
        // A transport failure leaves status 0 and puts the message in the body, so the checks
        // below report it instead of an exception escaping the thread and terminating the program.
        replies[i].body = e.what();
      }
    });
  }
  // While held, a request is recorded but not yet answered.
  ASSERT_TRUE(latch.WaitForArrivals(1));
  for (auto& t : threads) t.join();
  for (const auto& reply : replies) {
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "together");
  }
  EXPECT_EQ(fake.Requests().size(), static_cast<size_t>(kRequests));
}

TEST(FakeService, RecordsTheHeldRequestBeforeItIsAnswered) {
  FakeService fake;
  // Only one handler arrives at a latch expecting two, so the handler stays in ArriveAndWait until
  // Release while the test reads Requests().
  ArrivalLatch latch(2);
  fake.On("GET", "/held").RespondWith([&](const RecordedRequest&) {
    latch.ArriveAndWait();
    return Response::Text("done");
  });
  std::thread client([&] { Get(fake, "/held"); });
  ASSERT_TRUE(latch.WaitForArrivals(1));
  auto requests = fake.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // Status 0 marks a recorded request still waiting for its answer; after the answer is sent it
  // holds that answer's status.
  EXPECT_EQ(requests[0].status, 0);
  latch.Release();
  client.join();
  EXPECT_EQ(fake.Requests()[0].status, 200);
}

TEST(FakeService, GuardAnswersFirstAndUsesUpNoRoute) {
  FakeService fake;
  fake.On("GET", "/g").Respond(200, "in");
  // The guard sees each request first: nullopt lets routing continue, while a Response answers
  // instead. The route is not used up by the rejected request, as the second request still
  // reaching it shows.
  fake.SetGuard([](const RecordedRequest& r) -> std::optional<Response> {
    if (r.Header("Authorization") == "ok") return std::nullopt;
    return Response::Text("denied", 401);
  });
  EXPECT_EQ(Get(fake, "/g").status, 401);
  EXPECT_EQ(Get(fake, "/g", {"Authorization: ok"}).body, "in");
}

TEST(FakeService, HandlerExceptionsAndFailCallsFailTheTest) {
  FakeService fake;
  fake.On("GET", "/boom").RespondWith([](const RecordedRequest&) -> Response {
    throw std::runtime_error("boom");
  });
  // A handler that throws is answered with 500, and the exception's message is kept as a failure
  // for Verify.
  EXPECT_EQ(Get(fake, "/boom").status, 500);
  EXPECT_NONFATAL_FAILURE(fake.Verify(), "handler of GET /boom threw: boom");
  fake.On("GET", "/odd").RespondWith([&](const RecordedRequest& r) {
    fake.Fail("odd request " + r.target);
    return Response::Text("", 400);
  });
  EXPECT_EQ(Get(fake, "/odd").status, 400);
  EXPECT_NONFATAL_FAILURE(fake.Verify(), "odd request /odd");
  // The /odd route has no query setting, so this request matches it, but its single use is spent
  // and the request is unexpected.
  Get(fake, "/odd?again");
  EXPECT_NONFATAL_FAILURE(fake.Verify(), "unexpected request GET /odd?again (its routes were used up)");
}

TEST(FakeService, SaysItClosesEachConnectionWhenAskedTo) {
  struct Case {
    FakeService::Connections connections;
    bool closes;
  } cases[] = {{FakeService::Connections::KeptAlive, false},
               {FakeService::Connections::ClosedAfterEachAnswer, true}};
  for (const auto& c : cases) {
    // Two requests for each mode: with KeptAlive no answer carries Connection: close, and with
    // ClosedAfterEachAnswer every answer does.
    FakeService fake(c.connections);
    fake.On("GET", "/v1/x").Times(2).Respond(200, "ok");
    for (int i = 0; i < 2; ++i) {
      HttpReply reply = Get(fake, "/v1/x");
      EXPECT_EQ(reply.status, 200);
      EXPECT_EQ(reply.headers.find("Connection: close") != std::string::npos, c.closes) << reply.headers;
    }
  }
}

TEST(FakeService, AnswersAClientThatTakesSecondsBetweenItsConnectAndItsRequest) {
  // As a program on a loaded machine may.
  FakeService fake;
  fake.On("GET", "/v1/x").Respond(200, "ok");
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(fake.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The 2.5-second pause between connect and send checks that the server waits for the request
  // instead of dropping an idle new connection.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const std::string request = "GET /v1/x HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the test process.
  ASSERT_EQ(::send(s, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  std::string answer;
  char buf[4096];
  // Reads until the server closes the connection, as the request asked with Connection: close.
  for (ssize_t n; (n = ::recv(s, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
  ::close(s);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 ")) << answer;
  // ends_with confirms the body is exactly "ok", with nothing after it.
  EXPECT_TRUE(answer.ends_with("\r\n\r\nok")) << answer;
}

TEST(FakeService, ListensOnLoopbackOnly) {
  FakeService fake;
  EXPECT_EQ(fake.BaseUrl(), "http://127.0.0.1:" + std::to_string(fake.port()));
  EXPECT_GT(fake.port(), 0);
}

TEST(FieldDecoding, PercentEncodeAndDecodeFields) {
  // Letters and the unreserved - _ . ~ stay as they are; space, slash, ?, &, = and * become %XX
  // with uppercase hex.
  EXPECT_EQ(PercentEncode("a-b_c.d~e f/g?h&i=*"), "a-b_c.d~e%20f%2Fg%3Fh%26i%3D%2A");
  // DecodeFields skips the empty field between &&, turns + into a space, gives a field without =
  // an empty value, leaves an invalid escape such as %zz as is, and keeps duplicates in order.
  EXPECT_EQ(DecodeFields("a=1&&b=x%20y+z&c&d=%zz&a=2"),
            (FieldMap{{"a", "1"}, {"b", "x y z"}, {"c", ""}, {"d", "%zz"}, {"a", "2"}}));
}

}  // namespace
}  // namespace testsupport
