/*
 * Tests WinHttpTransport against a local raw server and through the proxy helpers. The first test
 * captures the request's head and body on the server side and answers with a 302 carrying two
 * same-named headers. It then checks that the request reached the wire unchanged and that the
 * answer came back as given, not followed. The second test expects a CR LF in a header value and a
 * file URL to fail with TransportError messages of the exact forms shown. The third test checks
 * how a proxy URL becomes the name WinHTTP is given.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>

#include "sdk/skyvar/http/winhttp_transport.hpp"
#include "tests/support/raw_server.hpp"
#include "tests/support/scoped_env.hpp"

namespace sdk::http {
namespace {

using testsupport::RawConnection;
using testsupport::RawServer;

TEST(WinHttpTransport, SendsTheRequestAsWrittenAndReturnsTheAnswerAsItCame) {
  // The server handler may run apart from the test body, so the captured head and body are shared
  // under this mutex.
  std::mutex mu;
  std::string head, body;
  RawServer server([&](RawConnection& c) {
    std::string h = c.ReadHead();
    // Seven bytes is exactly the length of the JSON body {"a":1}.
    std::string b = c.Read(7);
    {
      std::lock_guard lock(mu);
      head = h;
      body = b;
    }
    // A redirect is an answer like any other: credentials never follow it to another host.
    c.Send(
        "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.2/elsewhere\r\nX-Two: a\r\nx-two: b\r\n"
        "Content-Length: 5\r\n\r\nmoved");
  });
  testsupport::ScopedEnv env;
  // Keeps any proxy set in the environment out of the way, so the request goes straight to the
  // local server.
  env.Set("NO_PROXY", "127.0.0.1");
  Request request;
  request.Method = "PUT";
  // An escaped slash stays one path segment; nothing is re-escaped.
  request.URL = server.URL() + "/zones/a%2Fb?match=all&name=x%20y";
  request.Header.Add("X-Auth-User-Token", "Bearer t");
  request.Header.Add("Content-Type", "application/json");
  request.Body = R"({"a":1})";

  WinHttpTransport transport;
  Response r = transport.RoundTrip(request);

  // The 302 is handed back as the response rather than followed to the Location host.
  EXPECT_EQ(r.StatusCode, 302);
  EXPECT_EQ(r.Proto, "HTTP/1.1");
  EXPECT_EQ(r.Header.Get("Location"), "http://127.0.0.2/elsewhere");
  // Header names differing only in case are expected to be merged under one key, with their values
  // kept in arrival order.
  EXPECT_EQ(r.Header.Values("X-Two"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(r.Body, "moved");
  std::lock_guard lock(mu);
  EXPECT_TRUE(head.starts_with("PUT /v1/x/zones/a%2Fb?match=all&name=x%20y HTTP/1.1\r\n")) << head;
  EXPECT_NE(head.find("X-Auth-User-Token: Bearer t\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("Content-Length: 7\r\n"), std::string::npos) << head;
  // The request sets no User-Agent, so none may appear in the head.
  EXPECT_EQ(head.find("User-Agent"), std::string::npos) << "no user agent of WinHTTP's own: " << head;
  EXPECT_EQ(body, R"({"a":1})");
}

TEST(WinHttpTransport, RefusesWhatWouldChangeTheRequest) {
  WinHttpTransport transport;
  // Returns the TransportError message, or "no failure" when the round trip does not throw.
  auto failure = [&](Request request) -> std::string {
    try {
      transport.RoundTrip(request);
    } catch (const TransportError& e) {
      return e.what();
    }
    return "no failure";
  };
  Request smuggled;
  smuggled.URL = "http://127.0.0.1:1/v1/x";
  smuggled.Header.Add("X-A", "v\r\nX-Injected: 1");
  // With no Method set, the message is expected to name the method as "Get".
  EXPECT_EQ(failure(smuggled), "Get \"http://127.0.0.1:1/v1/x\": invalid header field value for \"X-A\"");
  Request scheme;
  scheme.URL = "file:///etc/passwd";
  EXPECT_EQ(failure(scheme), "Get \"file:///etc/passwd\": unsupported protocol scheme \"file\"");
}

// WinHTTP is handed the proxy as Windows documents it, an IPv6 address in
// brackets, so its port is not read as a part of the address.
TEST(WinHttpTransport, NamesTheProxyByHostAndPortWithAnIPv6AddressInBrackets) {
  struct Case {
    const char* url;
    const wchar_t* name;
  } cases[] = {
      {"http://jane:s3cret@[::1]:3128", L"[::1]:3128"},
      {"[fd00::a:1]", L"[fd00::a:1]:1080"},
      {"http://proxy.example.com:3128/", L"proxy.example.com:3128"},
  };
  for (const auto& c : cases) {
    // route.refusal is printed when no proxy results, to show why the URL was refused.
    const Route route = ReadProxy({"https_proxy", c.url}, ProxyClient::kWinHttp);
    ASSERT_TRUE(route.proxy) << c.url << ": " << route.refusal;
    EXPECT_EQ(WinHttpProxyName(*route.proxy), c.name) << c.url;
  }
}

}  // namespace
}  // namespace sdk::http
