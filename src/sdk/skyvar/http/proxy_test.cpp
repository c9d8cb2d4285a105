#include "sdk/skyvar/http/proxy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "sdk/i18n/i18n.hpp"
#include "support/ascii.hpp"
#include "tests/support/scoped_env.hpp"

namespace sdk::http {
namespace {

// The setting chosen, its variable's name in lower case: Windows finds a
// variable by its name in any case, and names it as it was asked for.
std::optional<ProxySetting> Chosen(const std::string& scheme, const std::string& host) {
  auto setting = ProxyFromEnvironment(scheme, host);
  if (setting) setting->variable = support::Lower(setting->variable);
  return setting;
}

class ProxyFromEnvironmentTest : public ::testing::Test {
 protected:
  ProxyFromEnvironmentTest() {
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"})
      env_.Unset(name);
  }
  testsupport::ScopedEnv env_;
};

TEST_F(ProxyFromEnvironmentTest, TheSchemesVariableElseAllProxy) {
  using Setting = std::optional<ProxySetting>;
  EXPECT_EQ(Chosen("https", "api.example.com"), std::nullopt);
  env_.Set("HTTPS_PROXY", "http://user:secret@proxy.example.com:3128/");
  EXPECT_EQ(Chosen("https", "api.example.com"),
            Setting({"https_proxy", "http://user:secret@proxy.example.com:3128/"}));
  EXPECT_EQ(Chosen("http", "api.example.com"), std::nullopt) << "an https proxy for http";
  env_.Set("HTTP_PROXY", "http://upper.example.com:1");
  EXPECT_EQ(Chosen("http", "api.example.com"), std::nullopt) << "http_proxy only in lower case";
  env_.Set("all_proxy", "socks5://socks.example.com:1080");
  EXPECT_EQ(Chosen("http", "api.example.com"), Setting({"all_proxy", "socks5://socks.example.com:1080"}));
  EXPECT_EQ(Chosen("HTTPS", "api.example.com"),
            Setting({"https_proxy", "http://user:secret@proxy.example.com:3128/"}));
}

// Blanks around a value are no part of it, and a value of blanks alone is
// unset: the next variable is read.
TEST_F(ProxyFromEnvironmentTest, BlanksAroundAValueAreTrimmedAndBlanksAloneAreUnset) {
  using Setting = std::optional<ProxySetting>;
  env_.Set("https_proxy", " \thttp://proxy.example.com:3128 \n");
  EXPECT_EQ(Chosen("https", "api.example.com"), Setting({"https_proxy", "http://proxy.example.com:3128"}));
  env_.Set("https_proxy", "   ");
  EXPECT_EQ(Chosen("https", "api.example.com"), std::nullopt);
  env_.Set("HTTPS_PROXY", "upper.example.com:3128");
  EXPECT_EQ(Chosen("https", "api.example.com"), Setting({"https_proxy", "upper.example.com:3128"}));
  env_.Set("http_proxy", "\t");
  env_.Set("ALL_PROXY", "all.example.com:3128");
  EXPECT_EQ(Chosen("http", "api.example.com"), Setting({"all_proxy", "all.example.com:3128"}));
  env_.Set("no_proxy", "  ");
  env_.Set("NO_PROXY", "api.example.com");
  EXPECT_EQ(Chosen("http", "api.example.com"), std::nullopt) << "a blank no_proxy is unset";
}

TEST_F(ProxyFromEnvironmentTest, NoProxyNamesTheHostsThatGoDirect) {
  env_.Set("https_proxy", "proxy.example.com:3128");
  env_.Set("http_proxy", "proxy.example.com:3128");
  struct Case {
    const char* noProxy;
    const char* host;
    bool direct;
    const char* scheme = "https";
  } cases[] = {
      {"example.com, .internal", "API.example.com:443", true},
      {"example.com, .internal", "a.internal", true},
      {"example.com, .internal", "notexample.com", false},
      {"example.com. orvane.example", "example.com.", true},
      {"skyvar.example\torvane.example", "orvane.example", true},
      {"*", "[::1]:8443", true},
      {"orvane.example,*", "example.com", false},
      {"127.0.0.1", "127.0.0.1:8080", true},
      {"0.0.1", "127.0.0.1", false},
      {"10.0.0.0/8", "10.20.30.40", true},
      {"10.0.0.0/8", "11.0.0.1", false},
      {"192.168.1.0/24,fd00::/8", "[fd12::1]:443", true},
      {"fd00::/8", "[fe80::1]", false},
      {"::1", "[::1]:8443", true},
      {"localhost", "127.0.0.1", false},
      // An entry with a port matches on that port only; a URL without one is
      // on its scheme's.
      {"api.example.invalid:8443", "api.example.invalid:8443", true},
      {"api.example.invalid:8443", "api.example.invalid:443", false},
      {"api.example.invalid:8443", "api.example.invalid", false},
      {"api.example.invalid:443", "api.example.invalid", true},
      {"api.example.invalid:80", "api.example.invalid", true, "http"},
      {"api.example.invalid:443", "api.example.invalid", false, "http"},
      {"example.com:8443", "api.example.com:8443", true},
      {"127.0.0.1:8080", "127.0.0.1:8080", true},
      {"127.0.0.1:8080", "127.0.0.1:8081", false},
      {"[::1]:8443", "[::1]:8443", true},
      {"[::1]:8443", "[::1]:443", false},
      {"api.example.invalid:x", "api.example.invalid:443", false},
  };
  for (const auto& c : cases) {
    env_.Set("NO_PROXY", c.noProxy);
    EXPECT_EQ(ProxyFromEnvironment(c.scheme, c.host).has_value(), !c.direct)
        << "NO_PROXY=" << c.noProxy << ", " << c.scheme << " host " << c.host;
  }
  env_.Set("no_proxy", "orvane.example");
  EXPECT_NE(ProxyFromEnvironment("https", "api.example.com"), std::nullopt) << "no_proxy before NO_PROXY";
}

// Every form of proxy URL, read for each client: the proxy it names, or the
// refusal, which names the variable and never a part of a user or password.
TEST(ReadProxy, EachFormOfUrlForEachClient) {
  i18n::Init();
  const std::string at =
      "the proxy URL in https_proxy has an \"@\" after its host: write \"/\", \"?\", \"#\" and \"@\" in its "
      "user "
      "and password percent-encoded (%2F, %3F, %23, %40)";
  const std::string noHost = "the proxy URL in https_proxy names no host";
  const std::string badPort = "the proxy URL in https_proxy has an invalid port";
  auto unknown = [](const std::string& scheme) {
    return "the proxy URL in https_proxy has the scheme \"" + scheme +
           "\", which is not a proxy's: use http, https, socks4, socks4a, socks5 or socks5h";
  };
  auto httpOnly = [](const std::string& scheme) {
    return "the proxy URL in https_proxy has the scheme \"" + scheme +
           "\": the Windows build speaks to HTTP proxies only";
  };
  const std::string noTls =
      "the proxy URL in https_proxy has the scheme \"https\": the Windows build cannot reach a proxy over "
      "TLS";
  using Outcome = std::variant<Proxy, std::string>;
  struct Case {
    std::string url;
    Outcome curl;
    // The same as libcurl's when none.
    std::optional<Outcome> winHttp = std::nullopt;
  } cases[] = {
      {"http://corp%5Cjane:p%40ss@proxy.example.com:3128/",
       Proxy{"http", "proxy.example.com", "3128", "corp\\jane", "p@ss"}},
      {"http://jane:s3c%2Fr3tZ@proxy.example.com:3128",
       Proxy{"http", "proxy.example.com", "3128", "jane", "s3c/r3tZ"}},
      {"http://user:se@cret@proxy.example.com:3128/",
       Proxy{"http", "proxy.example.com", "3128", "user", "se@cret"}},
      {"http://jane:@proxy.example.com:3128", Proxy{"http", "proxy.example.com", "3128", "jane", ""}},
      {"http://jane@proxy.example.com", Proxy{"http", "proxy.example.com", "1080", "jane", ""}},
      {"proxy.example.com:3128", Proxy{"http", "proxy.example.com", "3128", "", ""}},
      {"HTTP://proxy.example.com:3128/path?x#y", Proxy{"http", "proxy.example.com", "3128", "", ""}},
      {"http://[::1]:3128", Proxy{"http", "[::1]", "3128", "", ""}},
      {"HTTPS://proxy.example.com", Proxy{"https", "proxy.example.com", "443", "", ""}, noTls},
      {"socks5h://jane:pw@[::1]", Proxy{"socks5h", "[::1]", "1080", "jane", "pw"}, httpOnly("socks5h")},
      {"socks5://[::1]:1081", Proxy{"socks5", "[::1]", "1081", "", ""}, httpOnly("socks5")},
      {"socks4://proxy.example.com", Proxy{"socks4", "proxy.example.com", "1080", "", ""},
       httpOnly("socks4")},
      {"Socks4a://proxy.example.com", Proxy{"socks4a", "proxy.example.com", "1080", "", ""},
       httpOnly("socks4a")},
      {"ftp://proxy.example.com:21", unknown("ftp"), httpOnly("ftp")},
      // A "/", "?" or "#" in a password, unescaped, would cut the URL inside it.
      {"http://jane:s3c/r3tZ@proxy.example.com:3128", at},
      {"http://jane:4711/x@proxy.example.com:3128", at},
      {"http://jane:pa?ss@proxy.example.com:3128", at},
      {"http://jane:pa#ss@proxy.example.com:3128", at},
      {"socks5h://jane:s3c/r3tZ@proxy.example.com:3128", at, httpOnly("socks5h")},
      // Text before "://" that is no scheme is not quoted: it may be a user.
      {"jane:s3c://r3tZ@proxy.example.com:3128", at},
      {"http://jane:pw@:3128", noHost},
      {"http://", noHost},
      {"http://[]:3128", noHost},
      {"http://proxy.example.com:31x", badPort},
      {"http://proxy.example.com:0", badPort},
      {"http://proxy.example.com:65536", badPort},
      {"jane:s3cret", badPort},
  };
  for (const auto& c : cases) {
    for (const ProxyClient client : {ProxyClient::kCurl, ProxyClient::kWinHttp}) {
      const bool winHttp = client == ProxyClient::kWinHttp;
      SCOPED_TRACE(c.url + (winHttp ? " for WinHTTP" : " for libcurl"));
      const Outcome& want = winHttp && c.winHttp ? *c.winHttp : c.curl;
      const Route route = ReadProxy({"https_proxy", c.url}, client);
      if (const auto* proxy = std::get_if<Proxy>(&want)) {
        EXPECT_EQ(route.refusal, "");
        EXPECT_EQ(route.proxy, *proxy);
      } else {
        EXPECT_EQ(route.refusal, std::get<std::string>(want));
        EXPECT_EQ(route.proxy, std::nullopt);
      }
    }
  }
  EXPECT_EQ(ReadProxy({"all_proxy", "http://corp%5Cjane:p%40ss@proxy.example.com"}, ProxyClient::kCurl)
                .proxy->HostPort(),
            "proxy.example.com:1080");
  EXPECT_EQ(ReadProxy({"ALL_PROXY", "http://:3128"}, ProxyClient::kWinHttp).refusal,
            "the proxy URL in ALL_PROXY names no host");
}

}  // namespace
}  // namespace sdk::http
