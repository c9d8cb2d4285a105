#include "sdk/skyvar/http/proxy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/scoped_env.hpp"

namespace sdk::http {
namespace {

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
  EXPECT_EQ(ProxyFromEnvironment("https", "api.example.com"), std::nullopt);
  env_.Set("HTTPS_PROXY", "http://user:secret@proxy.example.com:3128/");
  EXPECT_EQ(ProxyFromEnvironment("https", "api.example.com"), "http://user:secret@proxy.example.com:3128/");
  EXPECT_EQ(ProxyFromEnvironment("http", "api.example.com"), std::nullopt) << "an https proxy for http";
  env_.Set("HTTP_PROXY", "http://upper.example.com:1");
  EXPECT_EQ(ProxyFromEnvironment("http", "api.example.com"), std::nullopt) << "http_proxy only in lower case";
  env_.Set("all_proxy", "socks5://socks.example.com:1080");
  EXPECT_EQ(ProxyFromEnvironment("http", "api.example.com"), "socks5://socks.example.com:1080");
  EXPECT_EQ(ProxyFromEnvironment("HTTPS", "api.example.com"), "http://user:secret@proxy.example.com:3128/");
}

TEST_F(ProxyFromEnvironmentTest, NoProxyNamesTheHostsThatGoDirect) {
  env_.Set("https_proxy", "proxy.example.com:3128");
  struct Case {
    const char* noProxy;
    const char* host;
    bool direct;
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
  };
  for (const auto& c : cases) {
    env_.Set("NO_PROXY", c.noProxy);
    EXPECT_EQ(ProxyFromEnvironment("https", c.host).has_value(), !c.direct)
        << "NO_PROXY=" << c.noProxy << ", host " << c.host;
  }
  env_.Set("no_proxy", "orvane.example");
  EXPECT_NE(ProxyFromEnvironment("https", "api.example.com"), std::nullopt) << "no_proxy before NO_PROXY";
}

TEST(ParseProxy, TheCredentialsDecodedAndThePortFilledIn) {
  struct Case {
    const char* url;
    Proxy want;
  } cases[] = {
      {"http://corp%5Cjane:p%40ss@proxy.example.com:3128/",
       {"http", "proxy.example.com", "3128", "corp\\jane", "p@ss"}},
      {"http://user:se@cret@proxy.example.com:3128/",
       {"http", "proxy.example.com", "3128", "user", "se@cret"}},
      {"http://jane:@proxy.example.com:3128", {"http", "proxy.example.com", "3128", "jane", ""}},
      {"http://jane@proxy.example.com", {"http", "proxy.example.com", "1080", "jane", ""}},
      {"proxy.example.com:3128", {"http", "proxy.example.com", "3128", "", ""}},
      {"HTTPS://proxy.example.com", {"https", "proxy.example.com", "443", "", ""}},
      {"socks5://[::1]", {"socks5", "[::1]", "1080", "", ""}},
      {"socks5://[::1]:1081", {"socks5", "[::1]", "1081", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseProxy(c.url), c.want) << c.url;
  EXPECT_EQ(ParseProxy("http://corp%5Cjane:p%40ss@proxy.example.com").HostPort(), "proxy.example.com:1080");
}

}  // namespace
}  // namespace sdk::http
