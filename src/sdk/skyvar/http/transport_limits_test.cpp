#include "sdk/skyvar/http/transport_limits.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sdk/i18n/i18n.hpp"
#include "tests/support/gzip.hpp"
#include "tests/support/iam_service.hpp"
#include "tests/support/raw_server.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/system.hpp"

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
  const std::string zeros = testsupport::Gzip(std::string(100000, '\0'));
  struct Case {
    std::string answer;
    std::string tooLarge;
  } cases[] = {
      // Announced by its length, and ended by the connection's end without one.
      {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(5000, 'x'),
       "is larger than 1000 bytes"},
      {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'x'), "is larger than 1000 bytes"},
      {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(zeros.size()) +
           "\r\n\r\n" + zeros,
       "is larger than 1000 bytes"},
      // An answer that is no success is only shown cut: its bound is far lower.
      {"HTTP/1.1 500 Internal Server Error\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(zeros.size()) + "\r\n\r\n" + zeros,
       "with status 500 is larger than 100 bytes"},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 500\r\n\r\n" + std::string(500, 'x'),
       "with status 404 is larger than 100 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.substr(0, c.answer.find("\r\n\r\n")));
    RawServer big([&](RawConnection& conn) {
      conn.ReadHead();
      conn.Send(c.answer);
    });
    PlatformTransport transport(TransportLimits{.maxBody = 1000, .maxErrorBody = 100});
    Request request = Get(big.URL());
    request.Header.Set("Accept-Encoding", transport.AcceptEncoding());
    std::string failure = "no failure";
    try {
      transport.RoundTrip(request);
    } catch (const TransportError& e) {
      failure = e.what();
    }
    EXPECT_EQ(failure, "Get \"" + big.URL() + "\": the answer from " + big.Host() + " " + c.tooLarge);
  }
}

TEST(TransportLimits, NoServerAnUnknownHostAndAProxyOutOfReachAreToldInTheSameWords) {
  i18n::Init();
  std::string url, host;
  {
    RawServer gone([](RawConnection&) {});
    url = gone.URL();
    host = gone.Host();
  }
  // A label longer than a name may have: it fails without a query going out.
  const std::string name = std::string(64, 'q') + ".example.com";
  const std::string proxyName = std::string(64, 'p') + ".invalid";
  // Closed as soon as the request is read: no answer at all.
  RawServer mute([](RawConnection& c) { c.ReadHead(); });
  // A server of another protocol, which greets first and waits for its
  // client's greeting; and the alert a TLS server answers plain HTTP with.
  RawServer ssh([](RawConnection& c) {
    c.Send("SSH-2.0-OpenSSH_9.6\r\n");
    c.ReadHead();
    c.Read(1);
  });
  RawServer tls([](RawConnection& c) {
    c.ReadHead();
    c.Send(std::string("\x15\x03\x01\x00\x02\x02\x46", 7));
  });
  // A first line with two blanks, which reads as a status line with no code;
  // and a status line whose code HTTP does not have.
  RawServer sshWords([](RawConnection& c) {
    c.ReadHead();
    c.Send("SSH-2.0-OpenSSH_9.6 not a proxy\r\n");
  });
  RawServer oddStatus([](RawConnection& c) {
    c.ReadHead();
    c.Send("HTTP/1.1 999 Odd\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  });
  // A proxy set for another scheme, or one the host is exempt from, does not
  // stand between: the failure is the server's, in the same words.
  const std::map<std::string, std::string> unusedProxy = {{"https_proxy", "http://127.0.0.1:1"}},
                                           exemptHost = {{"http_proxy", "http://127.0.0.1:1"},
                                                         {"NO_PROXY", "example.com,127.0.0.1"}};
  const std::string nonAscii = ": write it in ASCII, as its xn-- form";
  struct Case {
    std::string url;
    std::string reason;
    std::map<std::string, std::string> env;
  } cases[] = {
      {url, "cannot connect to " + host, {}},
      {url, "cannot connect to " + host, unusedProxy},
      {url, "cannot connect to " + host, exemptHost},
      {"http://" + name + ":8080/v1/x", "cannot resolve the host name " + name, {}},
      {"https://" + name + "/v1/x", "cannot resolve the host name " + name, exemptHost},
      {"http://b\xc3\xbc" + name + "/v1/x", "cannot resolve the host name b\xc3\xbc" + name + nonAscii, {}},
      {"http://b%C3%BC" + name + "/v1/x", "cannot resolve the host name b%C3%BC" + name + nonAscii, {}},
      {mute.URL(), "no valid HTTP answer from " + mute.Host(), {}},
      {ssh.URL(), "no valid HTTP answer from " + ssh.Host(), {}},
      {tls.URL(), "no valid HTTP answer from " + tls.Host(), {}},
      {sshWords.URL(), "no valid HTTP answer from " + sshWords.Host(), {}},
      {oddStatus.URL(), "no valid HTTP answer from " + oddStatus.Host(), {}},
      {"http://" + name + "/v1/x",
       "no valid HTTP answer from " + name + " through the proxy " + sshWords.Host(),
       {{"http_proxy", sshWords.Host()}}},
      // The proxy stands between: it is what cannot be reached, and its
      // credentials are no part of the failure.
      {url, "cannot connect to the proxy 127.0.0.1:1", {{"http_proxy", "http://jane:s3cret@127.0.0.1:1"}}},
      {"https://" + name + "/v1/x",
       "cannot connect to the proxy " + proxyName + ":3128",
       {{"HTTPS_PROXY", "http://jane:s3cret@" + proxyName + ":3128/"}}},
      {"http://" + name + "/v1/x",
       "cannot connect to the proxy " + proxyName + ":1080",
       {{"ALL_PROXY", "http://" + proxyName}}},
      {"https://" + name + "/v1/x",
       "cannot resolve the host name pr\xc3\xb6xy.invalid" + nonAscii,
       {{"https_proxy", "http://pr\xc3\xb6xy.invalid:3128"}}},
      {"https://" + name + "/v1/x",
       "cannot resolve the host name pr%C3%B6xy.invalid" + nonAscii,
       {{"https_proxy", "http://jane:s3cret@pr%C3%B6xy.invalid:3128"}}},
      {"https://" + name + "/v1/x",
       "the proxy URL in https_proxy has an invalid port",
       {{"https_proxy", "http://jane:s3cret@" + proxyName + ":31x"}}},
  };
  PlatformTransport transport;
  for (const auto& c : cases) {
    testsupport::ScopedEnv env;
    for (const char* proxy :
         {"https_proxy", "HTTPS_PROXY", "http_proxy", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
      env.Unset(proxy);
    for (const auto& [variable, value] : c.env) env.Set(variable, value);
    EXPECT_EQ(FailureOf(transport, c.url), "Get \"" + c.url + "\": " + c.reason);
  }
}

// The credentials of a proxy URL go to the proxy, percent-decoded, as Basic
// credentials: with a plain request, and with the CONNECT that opens the
// tunnel of an HTTPS request. A proxy that refuses them is named with its 407.
TEST(TransportLimits, AProxyGetsItsCredentialsAndARefusalNamesIt) {
  i18n::Init();
  std::mutex mu;
  std::vector<std::string> heads;
  RawServer proxy([&](RawConnection& c) {
    const std::string head = c.ReadHead();
    {
      std::lock_guard lock(mu);
      heads.push_back(head);
    }
    c.Send(
        "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"skyvar\"\r\n"
        "Content-Length: 0\r\nConnection: close\r\n\r\n");
  });
  // How the request to the proxy starts (WinHTTP may add the default port to a plain URL).
  struct Case {
    std::string url, userInfo, credentials, requestStart;
  } cases[] = {
      {"http://api.orvane.invalid/v1/x", "corp%5Cjane:p%40ss", "corp\\jane:p@ss",
       "GET http://api.orvane.invalid"},
      {"http://api.orvane.invalid/v1/x", "jane:", "jane:", "GET http://api.orvane.invalid"},
      {"https://api.orvane.invalid/v1/x", "corp%5Cjane:p%40ss", "corp\\jane:p@ss",
       "CONNECT api.orvane.invalid:443 HTTP/1.1\r\n"},
  };
  PlatformTransport transport;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " with " + c.userInfo);
    // Wine's WinHTTP sends no credentials with a CONNECT, and takes the
    // proxy's 407 to it for a failed TLS handshake.
    if (c.url.starts_with("https:") && testsupport::RunsUnderWine()) continue;
    testsupport::ScopedEnv env;
    for (const char* variable : {"no_proxy", "NO_PROXY"}) env.Unset(variable);
    env.Set(c.url.starts_with("https:") ? "https_proxy" : "http_proxy",
            "http://" + c.userInfo + "@" + proxy.Host());
    {
      std::lock_guard lock(mu);
      heads.clear();
    }

    EXPECT_EQ(FailureOf(transport, c.url), "Get \"" + c.url + "\": the proxy " + proxy.Host() +
                                               " refused the request with status 407 (proxy authentication "
                                               "required)");
    std::lock_guard lock(mu);
    ASSERT_FALSE(heads.empty());
    // The last: WinHTTP may ask without credentials first and again with them.
    EXPECT_TRUE(heads.back().starts_with(c.requestStart)) << heads.back();
    EXPECT_NE(heads.back().find("\r\nProxy-Authorization: Basic " + testsupport::Base64Encode(c.credentials) +
                                "\r\n"),
              std::string::npos)
        << heads.back();
  }
}

// A proxy that takes the connection and never answers: until it has let
// the request pass, the silence is the proxy's, named with the bound that
// ended the wait; a plain request it took and never answered names the
// service and the proxy between.
TEST(TransportLimits, ASilentProxyIsNamedWithTheBoundThatEndedTheWait) {
  i18n::Init();
  std::atomic<bool> done{false};
  RawServer silent([&](RawConnection& c) {
    c.ReadHead();
    while (!done) std::this_thread::sleep_for(10ms);
  });
  const std::string service = "api.orvane.invalid";
  struct Case {
    std::string url;
    TransportLimits limits;
    std::chrono::milliseconds total;
    std::string reason;
  } cases[] = {
      {"https://" + service + "/v1/x", TransportLimits{.connect = 700ms}, 0ms,
       "no answer from the proxy " + silent.Host() + " within 700 milliseconds"},
      {"https://" + service + ":8443/v1/x", TransportLimits{}, 1s,
       "no answer from the proxy " + silent.Host() + " within 1 seconds (the HTTP time-out)"},
      {"http://" + service + "/v1/x", TransportLimits{.stall = 700ms}, 0ms,
       "no data from " + service + " through the proxy " + silent.Host() + " for 700 milliseconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    testsupport::ScopedEnv env;
    for (const char* variable : {"no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY"}) env.Unset(variable);
    env.Set("https_proxy", "http://jane:s3cret@" + silent.Host());
    env.Set("http_proxy", "http://jane:s3cret@" + silent.Host());
    PlatformTransport transport(c.limits);
    transport.SetTotalTimeout(c.total);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FailureOf(transport, c.url), "Get \"" + c.url + "\": " + c.reason);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  }
  done = true;
}

// A proxy that answers the CONNECT otherwise than by opening the tunnel is
// named, with its status when it gave one. WinHTTP under Wine reports each
// of these as a failed TLS handshake, without the proxy's answer.
TEST(TransportLimits, ATunnelTheProxyDoesNotOpenIsTheProxys) {
  i18n::Init();
  const std::string service = "api.orvane.invalid:8443";
  const std::string url = "https://" + service + "/v1/x";
  struct Case {
    std::string answer;
    // The reason with PROXY for the proxy's host and port.
    std::string reason;
  } cases[] = {
      {"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
       "the proxy PROXY refused the tunnel to " + service + " with status 403"},
      {"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
       "the proxy PROXY refused the tunnel to " + service + " with status 502"},
      {"SSH-2.0-OpenSSH_9.6 not a proxy\r\n", "no valid answer from the proxy PROXY"},
      {"HTTP/1.1 200 Connection established\r\n\r\n",
       "no TLS session with " + service + " through the proxy PROXY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    RawServer proxy([&](RawConnection& conn) {
      conn.ReadHead();
      conn.Send(c.answer);
    });
    testsupport::ScopedEnv env;
    for (const char* variable : {"no_proxy", "NO_PROXY"}) env.Unset(variable);
    env.Set("https_proxy", proxy.Host());
    std::string reason = testsupport::RunsUnderWine()
                             ? "no TLS session with " + service + " through the proxy PROXY"
                             : c.reason;
    reason.replace(reason.find("PROXY"), 5, proxy.Host());
    PlatformTransport transport;
    EXPECT_EQ(FailureOf(transport, url), "Get \"" + url + "\": " + reason);
  }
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
      c.Send("HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 4\r\n\r\ngone");
    else
      c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n\r\n" + body);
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
      c.Send("HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 18\r\n\r\nno Accept-Encoding");
      return;
    }
    c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(packed.size()) + "\r\n\r\n" + packed);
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

// An answer as the server sends it, piece by piece; it closes afterwards.
using Sends = std::vector<std::string>;

Sends WithLength(const std::string& fields, const std::string& body) {
  return {"HTTP/1.1 200 OK\r\nConnection: close\r\n" + fields +
          "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body};
}

// `body` in chunks of `size` bytes, each sent on its own; without the last
// chunk when `cut`.
Sends Chunked(const std::string& fields, const std::string& body, std::size_t size, bool cut = false) {
  Sends sends{"HTTP/1.1 200 OK\r\nConnection: close\r\n" + fields + "Transfer-Encoding: chunked\r\n\r\n"};
  for (std::size_t at = 0; at < body.size(); at += size) {
    const std::string chunk = body.substr(at, size);
    char length[32];
    std::snprintf(length, sizeof length, "%zx\r\n", chunk.size());
    sends.push_back(length + chunk + "\r\n");
  }
  if (!cut) sends.push_back("0\r\n\r\n");
  return sends;
}

// Every form a service may send an answer in, compressed or not, whole or
// cut: each is decoded, or fails in the same words, on both builds, and a
// streamed answer hands on what arrived before it fails.
TEST(TransportLimits, EachFormOfAnAnswerIsTakenAlike) {
  std::string plain;
  for (int i = 0; plain.size() < 40000; ++i) plain += "{\"RayID\":\"r" + std::to_string(i) + "\"}\n";
  const std::string gz = testsupport::Gzip(plain);
  const std::string half = gz.substr(0, gz.size() / 2);
  const std::string gzip = "Content-Encoding: gzip\r\n";
  struct Case {
    const char* name;
    Sends answer;
    // The failure's reason, with HOST for the server's host; none: the answer is whole.
    std::string reason;
    // Whether WinHTTP under Wine tells the failure (it takes these cuts for the answer's end).
    bool wineTells = true;
  } cases[] = {
      {"gzip", WithLength(gzip, gz), ""},
      {"gzip in chunks", Chunked(gzip, gz, 1000), ""},
      {"two gzip members",
       WithLength(gzip, testsupport::Gzip(plain.substr(0, 999)) + testsupport::Gzip(plain.substr(999))), ""},
      {"a list of codings", WithLength("Content-Encoding: GZIP, identity\r\n", gz), ""},
      {"raw deflate in small pieces",
       Chunked("Content-Encoding: deflate\r\n", testsupport::Deflate(plain, true), 1), ""},
      {"zlib deflate in small pieces",
       Chunked("Content-Encoding: deflate\r\n", testsupport::Deflate(plain), 1), ""},
      {"gzip cut, its length met", WithLength(gzip, half), TransferCut()},
      {"gzip cut, chunked to the last chunk", Chunked(gzip, half, 1000), TransferCut()},
      {"gzip cut, closed without a length",
       {"HTTP/1.1 200 OK\r\n" + gzip + "Connection: close\r\n\r\n" + half},
       TransferCut()},
      {"gzip cut before its length",
       {"HTTP/1.1 200 OK\r\n" + gzip + "Content-Length: " + std::to_string(gz.size()) + "\r\n\r\n" + half},
       TransferCut(gz.size() - half.size())},
      {"bytes after the gzip data", WithLength(gzip, gz + "more"), DamagedAnswer("HOST")},
      {"no gzip data", WithLength(gzip, "not gzip at all"), DamagedAnswer("HOST")},
      {"a coding it does not decode", WithLength("Content-Encoding: br\r\n", gz),
       UndecodableAnswer("HOST", "br")},
      {"cut inside the header section",
       {"HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\n"},
       TransferCut(),
       false},
      {"chunked, cut before the last chunk", Chunked("", plain, 1000, true), TransferCut(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.wineTells && testsupport::RunsUnderWine()) continue;
    RawServer server([&](RawConnection& conn) {
      conn.ReadHead();
      // The first pieces apart, so the client reads them one by one.
      for (std::size_t i = 0; i < c.answer.size(); ++i) {
        if (i > 0 && i < 4) std::this_thread::sleep_for(20ms);
        conn.Send(c.answer[i]);
      }
    });
    std::string reason = c.reason;
    if (auto at = reason.find("HOST"); at != std::string::npos) reason.replace(at, 4, server.Host());
    const std::string failure = reason.empty() ? "no failure" : "Get \"" + server.URL() + "\": " + reason;
    PlatformTransport transport;
    Request request = Get(server.URL());
    request.Header.Set("Accept-Encoding", transport.AcceptEncoding());

    std::string streamed, held, streamFailure = "no failure", holdFailure = "no failure";
    try {
      transport.Stream(request, [&](std::string_view piece) { streamed.append(piece); });
    } catch (const TransportError& e) {
      streamFailure = e.what();
    }
    try {
      held = transport.RoundTrip(request).Body;
    } catch (const TransportError& e) {
      holdFailure = e.what();
    }

    EXPECT_EQ(streamFailure, failure);
    EXPECT_EQ(holdFailure, failure);
    EXPECT_TRUE(plain.starts_with(streamed)) << "what arrived, decoded, and nothing else";
    if (reason.empty()) {
      EXPECT_EQ(streamed, plain);
      EXPECT_EQ(held, plain);
    }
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
