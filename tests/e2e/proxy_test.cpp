// Requests through a proxy as a user meets them: credentials taken from the
// proxy URL, a proxy that refuses them, a proxy out of reach, in the same
// words on every platform (this file also runs against the Windows program
// under Wine).
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/dns_e2e.hpp"
#include "tests/support/fake_proxy.hpp"
#include "tests/support/iam_service.hpp"
#include "tests/support/tls_front.hpp"

namespace {

using testsupport::FakeProxy;
using testsupport::ProcessResult;
using testsupport::RunOptions;

class ProxyE2E : public dnse2e::DnsE2ETest {
 protected:
  // The service's name: only the proxy knows it (it sends everything to
  // 127.0.0.1), so a request that went around the proxy would find nothing.
  static constexpr const char* kService = "api.orvane.invalid";

  static std::string Zone() { return "/v1/" + testsupport::InstanceCrn(kSpec) + "/zones/z1"; }

  // The run's settings: the service at its name, through the proxy for its
  // scheme; everything else (the token service) reached directly.
  static RunOptions Through(const std::string& endpoint, const std::string& proxy) {
    return RunOptions()
        .Env("QUARN_API_ENDPOINT", endpoint)
        .Env(endpoint.starts_with("https:") ? "HTTPS_PROXY" : "http_proxy", proxy)
        .Env("NO_PROXY", "127.0.0.1")
        .Env("ORVANECLOUD_TRACE", "true");
  }
};

// Right credentials pass, none or wrong ones get the proxy's refusal named;
// the password shows nowhere, not even in the trace.
TEST_F(ProxyE2E, AProxyThatWantsBasicCredentials) {
  testsupport::TlsFront tls(fake_.port(), kService);
  const std::string wanted = "corp\\jane:p@ss";
  struct Row {
    std::string scheme;
    // The proxy URL's user-info, as written; the credentials the proxy wants.
    std::string userInfo, wants;
    bool passes;
  };
  std::vector<Row> rows;
  for (const std::string scheme : {"http", "https"}) {
    rows.push_back({scheme, "corp%5Cjane:p%40ss", wanted, true});
    rows.push_back({scheme, "jane:", "jane:", true});
    rows.push_back({scheme, "", "", true});
    rows.push_back({scheme, "", wanted, false});
    rows.push_back({scheme, "corp%5Cjane:p%40sz", wanted, false});
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(row.scheme + " through a proxy given \"" + row.userInfo + "\", wanting \"" + row.wants +
                 "\"");
    const bool tunnel = row.scheme == "https";
    if (tunnel && !tls.Serves()) GTEST_SKIP() << "no openssl command to make a certificate";
    FakeProxy proxy(row.wants);
    const std::string service =
        std::string(kService) + ":" + std::to_string(tunnel ? tls.port() : fake_.port());
    RunOptions options = Through(row.scheme + "://" + service,
                                 "http://" + (row.userInfo.empty() ? "" : row.userInfo + "@") + proxy.Host());
    options.Env("SSL_CERT_FILE", tls.CertificateFile());
    // Wine's WinHTTP sends no credentials with a CONNECT, takes the proxy's
    // 407 to it for a failed TLS handshake, and trusts no certificate made
    // here: of a tunnel it shows only that the program asked the proxy for it.
    const bool wineTunnel = tunnel && RunsWindowsProgram();
    if (row.passes && !wineTunnel)
      fake_.On("GET", Zone())
          .RespondJson({{"success", true}, {"result", {{"id", "z1"}, {"name", "example.com"}}}});

    ProcessResult r = Run({"domain", "z1"}, options);

    const auto received = proxy.Requests();
    ASSERT_FALSE(received.empty()) << r;
    EXPECT_EQ(received.back().target, tunnel ? service : "http://" + service + Zone()) << r;
    for (const std::string& secret :
         std::vector<std::string>{"p@ss", "p%40ss", "p@sz", "p%40sz", testsupport::Base64Encode(wanted)})
      EXPECT_EQ((r.out + r.err).find(secret), std::string::npos) << secret << " shown:\n" << r;
    if (wineTunnel) {
      EXPECT_EQ(r.exit_status, 1) << r;
      continue;
    }
    if (row.passes) {
      EXPECT_EQ(r.exit_status, 0) << r;
      EXPECT_NE(r.out.find("example.com"), std::string::npos) << r;
      // WinHTTP may ask without credentials first, then again with them.
      EXPECT_EQ(received.back().authorization, row.wants.empty() ? "" : FakeProxy::Basic(row.wants));
    } else {
      EXPECT_EQ(r.exit_status, 1) << r;
      EXPECT_TRUE(r.out.ends_with("\": the proxy " + proxy.Host() +
                                  " refused the request with status 407 (proxy authentication required)\n\n"))
          << r;
    }
  }
}

// A proxy that cannot be reached, or whose name does not resolve, is named
// as what failed (its credentials never), in the user's language. A proxy
// URL without a port means port 1080. A name that is not ASCII, written so
// or percent-encoded, the proxy's or the service's, is looked up by neither
// build.
TEST_F(ProxyE2E, AProxyOutOfReachIsNamed) {
  // A label longer than a name may have: it fails without a query going out.
  const std::string unknown = std::string(64, 'p') + ".invalid";
  const std::string service = std::string("https://") + kService;
  const std::string nonAscii = ": write it in ASCII, as its xn-- form";
  struct Row {
    std::string endpoint, proxy, locale, reason;
  } rows[] = {
      {service, "http://jane:s3cret@127.0.0.1:1", "", "cannot connect to the proxy 127.0.0.1:1"},
      {service, "http://jane:s3cret@" + unknown + ":3128", "",
       "cannot connect to the proxy " + unknown + ":3128"},
      {service, "http://" + unknown, "", "cannot connect to the proxy " + unknown + ":1080"},
      {service, "http://127.0.0.1:1", "de_DE", "keine Verbindung zum Proxy 127.0.0.1:1 m\xc3\xb6glich"},
      {service, "http://pr\xc3\xb6xy.invalid:3128", "",
       "cannot resolve the host name pr\xc3\xb6xy.invalid" + nonAscii},
      {service, "http://jane:s3cret@pr%C3%B6xy.invalid:3128", "",
       "cannot resolve the host name pr%C3%B6xy.invalid" + nonAscii},
      {"https://b%C3%BCcher.invalid", "http://127.0.0.1:1", "",
       "cannot resolve the host name b%C3%BCcher.invalid" + nonAscii},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.endpoint + " through " + row.proxy);
    if (!row.locale.empty()) home_.WriteHostConfig(DefaultHostConfig().Locale(row.locale));

    ProcessResult r = Run({"domain", "z1"}, Through(row.endpoint, row.proxy));

    home_.WriteHostConfig(DefaultHostConfig());
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_NE(r.out.find("\nGet \"" + row.endpoint + "/v1/"), std::string::npos) << r;
    EXPECT_TRUE(r.out.ends_with("\": " + row.reason + "\n\n")) << r;
    EXPECT_EQ((r.out + r.err).find("s3cret"), std::string::npos) << r;
  }
}

// Every form of proxy setting a user may write, on both builds: the request
// goes through the proxy, goes direct, or is refused before anything is
// sent, in words that name the variable and quote nothing of a credential.
TEST_F(ProxyE2E, EachFormOfProxySettingGoesThroughGoesDirectOrIsRefused) {
  const std::string credentials = "jane:s3c/r3tZ";
  FakeProxy proxy(credentials);
  const std::string service = std::string(kService) + ":" + std::to_string(fake_.port());
  const std::string endpoint = "http://" + service;
  const std::string userInfo = "jane:s3c%2Fr3tZ@";
  const bool windows = RunsWindowsProgram();
  // What a row expects: THROUGH the proxy, DIRECT (the service's name, which
  // only the proxy knows, does not resolve), or the refusal's words.
  const std::string through = "THROUGH", direct = "DIRECT";
  const std::string at =
      "the proxy URL in http_proxy has an \"@\" after its host: write \"/\", \"?\", \"#\" and \"@\" in its "
      "user "
      "and password percent-encoded (%2F, %3F, %23, %40)";
  auto scheme = [&](const std::string& name) {
    return windows ? "the proxy URL in http_proxy has the scheme \"" + name +
                         "\": the Windows build speaks to HTTP proxies only"
                   : "the proxy URL in http_proxy has the scheme \"" + name +
                         "\", which is not a proxy's: use http, https, socks4, socks4a, socks5 or socks5h";
  };
  struct Row {
    std::map<std::string, std::string> env;
    std::string outcome;
  } rows[] = {
      {{{"http_proxy", "http://jane:s3c/r3tZ@" + proxy.Host()}}, at},
      {{{"http_proxy", "http://jane:4711/x@" + proxy.Host()}}, at},
      {{{"http_proxy", "http://" + userInfo + proxy.Host()}}, through},
      {{{"http_proxy", "HTTP://" + userInfo + proxy.Host() + "/"}}, through},
      {{{"http_proxy", " \thttp://" + userInfo + proxy.Host() + " "}}, through},
      {{{"http_proxy", "   "}, {"all_proxy", "http://" + userInfo + proxy.Host()}}, through},
      {{{"http_proxy", "http://" + userInfo + ":3128"}, {"all_proxy", "http://" + userInfo + proxy.Host()}},
       "the proxy URL in http_proxy names no host"},
      {{{"http_proxy", "ftp://" + userInfo + proxy.Host()}}, scheme("ftp")},
      {{{"http_proxy", "http://" + userInfo + proxy.Host()}, {"NO_PROXY", "127.0.0.1," + service}}, direct},
      {{{"http_proxy", "http://" + userInfo + proxy.Host()},
        {"NO_PROXY", "127.0.0.1 " + std::string(kService)}},
       direct},
      {{{"http_proxy", "http://" + userInfo + proxy.Host()},
        {"NO_PROXY", "127.0.0.1," + std::string(kService) + ":1"}},
       through},
  };
  for (const auto& row : rows) {
    std::string described;
    for (const auto& [variable, value] : row.env) described += variable + "=\"" + value + "\" ";
    SCOPED_TRACE(described);
    if (row.outcome == through)
      fake_.On("GET", Zone())
          .RespondJson({{"success", true}, {"result", {{"id", "z1"}, {"name", "example.com"}}}});
    RunOptions options = RunOptions()
                             .Env("QUARN_API_ENDPOINT", endpoint)
                             .Env("NO_PROXY", "127.0.0.1")
                             .Env("ORVANECLOUD_TRACE", "true");
    for (const auto& [variable, value] : row.env) options.Env(variable, value);
    const std::size_t before = proxy.Requests().size();

    ProcessResult r = Run({"domain", "z1"}, options);

    const auto received = proxy.Requests();
    for (const std::string secret : {"jane", "s3c", "r3tZ", "4711"})
      EXPECT_EQ((r.out + r.err).find(secret), std::string::npos) << secret << " shown:\n" << r;
    if (row.outcome == through) {
      EXPECT_EQ(r.exit_status, 0) << r;
      ASSERT_GT(received.size(), before) << r;
      EXPECT_EQ(received.back().target, endpoint + Zone());
      EXPECT_EQ(received.back().authorization, FakeProxy::Basic(credentials));
      continue;
    }
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(received.size(), before) << "nothing is sent to the proxy:\n" << r;
    const std::string reason =
        row.outcome == direct ? "cannot resolve the host name " + std::string(kService) : row.outcome;
    EXPECT_TRUE(r.out.ends_with("\": " + reason + "\n\n")) << r;
  }
}

// The kinds of proxy each build speaks to: SOCKS (its name resolved by the
// proxy, its credentials in SOCKS5's own exchange) and TLS on Linux; the
// Windows build speaks HTTP alone, and refuses the others before anything
// goes out, so no HTTP request lands on a SOCKS port.
TEST_F(ProxyE2E, SocksAndTlsProxiesOnLinuxAndRefusedOnWindows) {
  FakeProxy socks("jane:s3c/r3tZ");
  const std::string service = std::string(kService) + ":" + std::to_string(fake_.port());
  const bool windows = RunsWindowsProgram();
  struct Row {
    std::string proxy, windowsRefusal;
  } rows[] = {
      {"socks5h://jane:s3c%2Fr3tZ@" + socks.Host(),
       "the proxy URL in http_proxy has the scheme \"socks5h\": the Windows build speaks to HTTP proxies "
       "only"},
      {"https://jane:s3c%2Fr3tZ@" + socks.Host(),
       "the proxy URL in http_proxy has the scheme \"https\": the Windows build cannot reach a proxy over "
       "TLS"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.proxy);
    const bool socks5 = row.proxy.starts_with("socks5h:");
    if (socks5 && !windows)
      fake_.On("GET", Zone())
          .RespondJson({{"success", true}, {"result", {{"id", "z1"}, {"name", "example.com"}}}});
    const std::size_t before = socks.Requests().size();

    ProcessResult r = Run({"domain", "z1"}, Through("http://" + service, row.proxy));

    const auto received = socks.Requests();
    EXPECT_EQ((r.out + r.err).find("s3c"), std::string::npos) << r;
    if (windows) {
      EXPECT_EQ(r.exit_status, 1) << r;
      EXPECT_TRUE(r.out.ends_with("\": " + row.windowsRefusal + "\n\n")) << r;
      EXPECT_EQ(received.size(), before) << "nothing is sent to the proxy:\n" << r;
    } else if (socks5) {
      EXPECT_EQ(r.exit_status, 0) << r;
      ASSERT_GT(received.size(), before) << r;
      EXPECT_EQ(received.back().method, "SOCKS5");
      EXPECT_EQ(received.back().target, service) << "the proxy resolves the name";
      EXPECT_EQ(received.back().authorization, "jane:s3c/r3tZ");
    } else {
      // A TLS handshake sent to a proxy that speaks no TLS.
      EXPECT_EQ(r.exit_status, 1) << r;
      EXPECT_NE(r.out.find("\": no TLS session with the proxy " + socks.Host() + ": "), std::string::npos)
          << r;
    }
  }
}

// A proxy that takes the connection and stays silent is named, with the
// bound that ended the wait; it is no fault of the service's.
TEST_F(ProxyE2E, ASilentProxyIsNamedWithTheBoundThatEndedTheWait) {
  FakeProxy silent("", FakeProxy::Manner::kStaysSilent);
  home_.WriteHostConfig(DefaultHostConfig().Set("HTTPTimeout", 2));
  const auto start = std::chrono::steady_clock::now();

  ProcessResult r = Run({"domain", "z1"},
                        Through(std::string("https://") + kService, "http://jane:s3cret@" + silent.Host()));

  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.ends_with("\": no answer from the proxy " + silent.Host() +
                              " within 2 seconds (the HTTP time-out)\n\n"))
      << r;
  ASSERT_FALSE(silent.Requests().empty());
  EXPECT_EQ(silent.Requests().back().method, "CONNECT");
}

// A proxy that refuses the tunnel, or answers it with what is not HTTP, is
// named in the user's language, with its status where it gave one. WinHTTP
// under Wine reports each as a failed TLS handshake, without the answer.
TEST_F(ProxyE2E, ATunnelTheProxyDoesNotOpenIsTheProxys) {
  // As the URL names it, and as the CONNECT does.
  const std::string service = kService, target = service + ":443";
  struct Row {
    FakeProxy::Manner manner;
    std::string locale;
    // With PROXY for the proxy's host and port.
    std::string reason, wineReason;
  } rows[] = {
      {FakeProxy::Manner::kRefusesTunnels, "",
       "the proxy PROXY refused the tunnel to " + service + " with status 403",
       "no TLS session with " + service + " through the proxy PROXY"},
      {FakeProxy::Manner::kRefusesTunnels, "de_DE",
       "der Proxy PROXY hat den Tunnel zu " + service + " mit Statuscode 403 abgelehnt",
       "keine TLS-Sitzung mit " + service +
           " \xc3\xbc"
           "ber den Proxy PROXY"},
      {FakeProxy::Manner::kSpeaksSsh, "", "no valid answer from the proxy PROXY",
       "no TLS session with " + service + " through the proxy PROXY"},
  };
  for (const auto& row : rows) {
    FakeProxy proxy("", row.manner);
    SCOPED_TRACE(row.reason);
    if (!row.locale.empty()) home_.WriteHostConfig(DefaultHostConfig().Locale(row.locale));

    ProcessResult r = Run({"domain", "z1"}, Through(std::string("https://") + kService, proxy.Host()));

    home_.WriteHostConfig(DefaultHostConfig());
    std::string reason = RunsWindowsProgram() ? row.wineReason : row.reason;
    reason.replace(reason.find("PROXY"), 5, proxy.Host());
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_TRUE(r.out.ends_with("\": " + reason + "\n\n")) << r;
    ASSERT_FALSE(proxy.Requests().empty());
    EXPECT_EQ(proxy.Requests().back().target, target);
  }
}

}  // namespace
