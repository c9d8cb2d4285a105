// Requests through a proxy as a user meets them: credentials taken from the
// proxy URL, a proxy that refuses them, a proxy out of reach, in the same
// words on every platform (this file also runs against the Windows program
// under Wine).
#include <gtest/gtest.h>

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

}  // namespace
