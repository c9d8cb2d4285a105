#include "sdk/skyvar/http/curl_transport.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::http {
namespace {

using namespace std::chrono_literals;

std::string FailureOf(CurlTransport& transport, const std::string& url) {
  Request request;
  request.URL = url;
  try {
    transport.RoundTrip(request);
  } catch (const TransportError& e) {
    return e.what();
  }
  return "no failure";
}

Request Get(const std::string& url) {
  Request request;
  request.URL = url;
  return request;
}

TEST(CurlTransport, SslCertFileChoosesTheTrustedCertificates) {
  testsupport::TempDir dir;
  const std::string key = dir.path() + "/key.pem", cert = dir.path() + "/cert.pem";
  std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
  httplib::SSLServer server(cert.c_str(), key.c_str());
  server.Get("/v1/x",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "text/plain"); });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread loop([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/v1/x";

  testsupport::ScopedEnv env;
  env.Set("NO_PROXY", "127.0.0.1");
  env.Unset("SSL_CERT_DIR");
  CurlTransport transport;
  env.Set("SSL_CERT_FILE", dir.path() + "/missing.pem");
  EXPECT_NE(FailureOf(transport, url), "no failure") << "a certificate outside the trust store";
  env.Set("SSL_CERT_FILE", cert);
  EXPECT_EQ(transport.RoundTrip(Get(url)).Body, "{}");
  env.Unset("SSL_CERT_FILE");
  // A directory of certificates named by their hashes, as OpenSSL looks them up.
  const std::string certs = dir.path() + "/certs";
  ASSERT_EQ(std::system(("mkdir " + certs + " && cp " + cert + " " + certs + "/ && openssl rehash " + certs +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
  env.Set("SSL_CERT_DIR", certs);
  EXPECT_EQ(transport.RoundTrip(Get(url)).Body, "{}");

  server.stop();
  loop.join();
}

}  // namespace
}  // namespace sdk::http
