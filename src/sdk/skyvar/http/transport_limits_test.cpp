#include "sdk/skyvar/http/transport_limits.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/gzip.hpp"
#include "tests/support/raw_server.hpp"

#ifdef _WIN32
#include "sdk/skyvar/http/winhttp_transport.hpp"
#else
#include "sdk/skyvar/http/curl_transport.hpp"
#endif

// Each platform's transport against servers that stay silent, trickle or
// send too much: the same limits, the same words.
namespace sdk::http {
namespace {

using namespace std::chrono_literals;
using testsupport::RawConnection;
using testsupport::RawServer;

#ifdef _WIN32
using PlatformTransport = WinHttpTransport;
#else
using PlatformTransport = CurlTransport;
#endif

Request Get(const std::string& url) {
  Request request;
  request.URL = url;
  return request;
}

std::string FailureOf(PlatformTransport& transport, const std::string& url) {
  try {
    transport.RoundTrip(Get(url));
  } catch (const TransportError& e) {
    return e.what();
  }
  return "no failure";
}

TEST(TransportLimits, AServerThatNeverAnswersIsLeftAfterTheStallLimit) {
  // Accepts, reads the request, and never says a word until the test ends.
  std::atomic<bool> done{false};
  RawServer silent([&](RawConnection& c) {
    c.ReadHead();
    while (!done) std::this_thread::sleep_for(10ms);
  });
  PlatformTransport transport(TransportLimits{.stall = 700ms});
  auto start = std::chrono::steady_clock::now();
  std::string failure = FailureOf(transport, silent.URL());
  auto waited = std::chrono::steady_clock::now() - start;
  done = true;
  EXPECT_EQ(failure, "Get \"" + silent.URL() + "\": no data from " + silent.Host() + " for 700 milliseconds");
  EXPECT_LT(waited, 5s);
}

TEST(TransportLimits, TheHttpTimeOutBoundsTheWholeRequest) {
  std::atomic<bool> done{false};
  RawServer silent([&](RawConnection& c) {
    c.ReadHead();
    while (!done) std::this_thread::sleep_for(10ms);
  });
  PlatformTransport transport;
  transport.SetTotalTimeout(1s);
  auto start = std::chrono::steady_clock::now();
  std::string failure = FailureOf(transport, silent.URL());
  auto waited = std::chrono::steady_clock::now() - start;
  done = true;
  EXPECT_EQ(failure, "Get \"" + silent.URL() + "\": no complete answer from " + silent.Host() +
                         " within 1 seconds (the HTTP time-out)");
  EXPECT_LT(waited, 5s);
}

TEST(TransportLimits, TheHttpTimeOutCutsAnAnswerThatKeepsMoving) {
  std::atomic<bool> done{false};
  RawServer trickle([&](RawConnection& c) {
    c.ReadHead();
    c.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
    for (int i = 0; i < 1000 && !done; ++i) {
      std::this_thread::sleep_for(100ms);
      c.Send("x");
    }
  });
  PlatformTransport transport(TransportLimits{.stall = 700ms});
  transport.SetTotalTimeout(1500ms);
  std::string failure = FailureOf(transport, trickle.URL());
  done = true;
  EXPECT_EQ(failure, "Get \"" + trickle.URL() + "\": no complete answer from " + trickle.Host() +
                         " within 1500 milliseconds (the HTTP time-out)");
}

TEST(TransportLimits, ASlowAnswerThatKeepsMovingIsNotCut) {
  const std::string body(12, 'x');
  RawServer trickle([&](RawConnection& c) {
    c.ReadHead();
    c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    // Two seconds in all, never more than a quarter of the stall limit without a byte.
    for (char b : body) {
      std::this_thread::sleep_for(170ms);
      c.Send(std::string(1, b));
    }
  });
  PlatformTransport transport(TransportLimits{.stall = 700ms});
  Response r = transport.RoundTrip(Get(trickle.URL()));
  EXPECT_EQ(r.StatusCode, 200);
  EXPECT_EQ(r.Body, body);
}

TEST(TransportLimits, AnAnswerPastTheSizeLimitIsRefused) {
  // Announced by its length, and ended by the connection's end without one.
  for (std::string head :
       {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"}) {
    RawServer big([&](RawConnection& c) {
      c.ReadHead();
      c.Send(head + std::string(5000, 'x'));
    });
    PlatformTransport transport(TransportLimits{.maxBody = 1000});
    EXPECT_EQ(FailureOf(transport, big.URL()),
              "Get \"" + big.URL() + "\": the answer from " + big.Host() + " is larger than 1000 bytes")
        << head;
  }
}

TEST(TransportLimits, NoServerAndAnUnknownHostAreToldInTheSameWords) {
  std::string url, host;
  {
    RawServer gone([](RawConnection&) {});
    url = gone.URL();
    host = gone.Host();
  }
  // A label longer than a name may have: it fails without a query going out.
  const std::string name = std::string(64, 'q') + ".example.com";
  struct Case {
    std::string url;
    std::string reason;
  } cases[] = {
      {url, "cannot connect to " + host},
      {"http://" + name + ":8080/v1/x", "cannot resolve the host name " + name},
      {"https://" + name + "/v1/x", "cannot resolve the host name " + name},
  };
  PlatformTransport transport;
  for (const auto& c : cases) EXPECT_EQ(FailureOf(transport, c.url), "Get \"" + c.url + "\": " + c.reason);
}

TEST(TransportLimits, ASilenceShorterThanALongerHttpTimeOutIsWaitedOut) {
  // Silent longer than the stall limit before the answer and again inside it.
  RawServer slow([&](RawConnection& c) {
    c.ReadHead();
    std::this_thread::sleep_for(1200ms);
    c.Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nsl");
    std::this_thread::sleep_for(1200ms);
    c.Send("ow");
  });
  PlatformTransport transport(TransportLimits{.stall = 700ms});
  transport.SetTotalTimeout(8s);
  Response r = transport.RoundTrip(Get(slow.URL()));
  EXPECT_EQ(r.StatusCode, 200);
  EXPECT_EQ(r.Body, "slow");
}

TEST(TransportLimits, AStreamedAnswerHasNoSizeBoundAndOtherAnswersKeepIt) {
  std::string body;
  for (int i = 0; body.size() < 5000; ++i) body += std::to_string(i) + "\r\n";
  RawServer server([&](RawConnection& c) {
    if (c.ReadHead().find("?gone") != std::string::npos)
      c.Send("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone");
    else
      c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  });
  PlatformTransport transport(TransportLimits{.maxBody = 1000});
  std::string streamed;
  auto collect = [&](std::string_view piece) { streamed.append(piece); };

  Response ok = transport.Stream(Get(server.URL()), collect);
  EXPECT_EQ(ok.StatusCode, 200);
  EXPECT_EQ(streamed, body);
  EXPECT_EQ(ok.Body, "") << "a streamed body is not held";

  streamed.clear();
  Response gone = transport.Stream(Get(server.URL() + "?gone"), collect);
  EXPECT_EQ(gone.StatusCode, 404);
  EXPECT_EQ(gone.Body, "gone");
  EXPECT_EQ(streamed, "") << "only a successful answer is streamed";
  EXPECT_EQ(FailureOf(transport, server.URL()),
            "Get \"" + server.URL() + "\": the answer from " + server.Host() + " is larger than 1000 bytes");
}

TEST(TransportLimits, AStreamCutOrStalledFailsAfterWhatArrived) {
  const std::string arrived(3000, 'a');
  struct Case {
    const char* name;
    bool stalls;
  } cases[] = {{"the connection ends", false}, {"the service falls silent", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> done{false};
    RawServer server([&](RawConnection& conn) {
      conn.ReadHead();
      conn.Send("HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + arrived);
      while (c.stalls && !done) std::this_thread::sleep_for(10ms);
    });
    PlatformTransport transport(TransportLimits{.stall = 700ms});
    std::string streamed;
    std::string failure = "no failure";
    try {
      transport.Stream(Get(server.URL()), [&](std::string_view piece) { streamed.append(piece); });
    } catch (const TransportError& e) {
      failure = e.what();
    }
    done = true;
    EXPECT_EQ(streamed, arrived);
    EXPECT_TRUE(failure.starts_with("Get \"" + server.URL() + "\": ")) << failure;
    if (c.stalls) {
      EXPECT_EQ(failure,
                "Get \"" + server.URL() + "\": no data from " + server.Host() + " for 700 milliseconds");
    }
  }
}

TEST(TransportLimits, ACompressedAnswerIsDecoded) {
  const std::string plain = "{\"RayID\":\"4a1\"}\r\n{\"RayID\":\"4a2\"}\r\n";
  const std::string packed = testsupport::Gzip(plain);
  RawServer server([&](RawConnection& c) {
    if (c.ReadHead().find("\r\nAccept-Encoding: gzip, deflate\r\n") == std::string::npos) {
      c.Send("HTTP/1.1 400 Bad Request\r\nContent-Length: 18\r\n\r\nno Accept-Encoding");
      return;
    }
    c.Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(packed.size()) +
           "\r\n\r\n" + packed);
  });
  PlatformTransport transport;
  ASSERT_EQ(transport.AcceptEncoding(), "gzip, deflate");
  Request request = Get(server.URL());
  request.Header.Set("Accept-Encoding", transport.AcceptEncoding());

  Response held = transport.RoundTrip(request);
  std::string streamed;
  Response passed = transport.Stream(request, [&](std::string_view piece) { streamed.append(piece); });

  EXPECT_EQ(held.Body, plain);
  EXPECT_EQ(streamed, plain);
  for (const Response* r : {&held, &passed}) {
    EXPECT_EQ(r->StatusCode, 200);
    // They describe the bytes that came, not the body handed over.
    EXPECT_FALSE(r->Header.Has("Content-Encoding"));
    EXPECT_FALSE(r->Header.Has("Content-Length"));
  }
}

TEST(TransportLimits, TheHostsTimeOutInSeconds) {
  EXPECT_EQ(TotalTimeoutOf(0), 0ms);
  EXPECT_EQ(TotalTimeoutOf(-5), 0ms);
  EXPECT_EQ(TotalTimeoutOf(30), 30s);
  EXPECT_EQ(TotalTimeoutOf(std::int64_t{1} << 62), 24h) << "at most a day, and no overflow";
}

}  // namespace
}  // namespace sdk::http
