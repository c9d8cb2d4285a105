/*
 * Checks that CurlTransport trusts the certificates SSL_CERT_FILE and SSL_CERT_DIR name, and how
 * ResponseHeadParser reads an answer head line by line. A local origin behind a TLS front with its
 * own certificate answers the transport, and the environment changes between requests of one
 * transport, which reads those variables anew for each request. The parser tests feed it the lines
 * libcurl's header callback would hand over.
 */
#include "sdk/skyvar/http/curl_transport.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/local_http_server.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tls_front.hpp"

namespace sdk::http::curl_transport_test {
namespace {

// The TransportError's message when the request to url fails, "no failure" when an answer comes
// back.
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
  testsupport::LocalHttpServer origin;
  origin.Answer(200, "{}");
  testsupport::TlsFront front(origin.port(), "127.0.0.1");
  if (!front.Serves()) GTEST_SKIP() << "no openssl command to make a certificate";
  testsupport::TempDir dir;
  const std::string cert = front.CertificateFile();
  const std::string url = "https://127.0.0.1:" + std::to_string(front.port()) + "/v1/x";

  testsupport::ScopedEnv env;
  env.Set("NO_PROXY", "127.0.0.1");
  env.Unset("SSL_CERT_DIR");
  CurlTransport transport;
  // A file that does not exist trusts nothing, so the front's certificate fails verification.
  env.Set("SSL_CERT_FILE", dir.path() + "/missing.pem");
  EXPECT_NE(FailureOf(transport, url), "no failure") << "a certificate outside the trust store";
  env.Set("SSL_CERT_FILE", cert);
  EXPECT_EQ(transport.RoundTrip(Get(url)).Body, "{}");
  env.Unset("SSL_CERT_FILE");
  // A directory of certificates named by their hashes, as OpenSSL looks them up.
  const std::string certs = dir.path() + "/certs";
  // Any of these shell commands failing, an absent openssl among them, gives a nonzero status and
  // fails the test here.
  ASSERT_EQ(std::system(("mkdir " + certs + " && cp " + cert + " " + certs + "/ && openssl rehash " + certs +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
  env.Set("SSL_CERT_DIR", certs);
  EXPECT_EQ(transport.RoundTrip(Get(url)).Body, "{}");
}

// The libcurl header callback's reading of an answer head.
TEST(ResponseHeadParser, ReadsHttp2AnswersWithCanonicalNames) {
  Response r;
  ResponseHeadParser parser(r);
  // The second status line drops the interim answer's field; "HTTP/2" gains ".0", and "404 "
  // leaves an empty reason once trimmed.
  for (const char* line : {"HTTP/1.1 100 Continue\r\n", "X-Interim: 1\r\n", "\r\n", "HTTP/2 404 \r\n",
                           "content-type: application/json\r\n", "x-request-id: 7\r\n", "set-cookie: a=1\r\n",
                           "set-cookie: b=2\r\n", "\r\n"}) {
    parser.Line(line);
  }
  EXPECT_EQ(r.Proto, "HTTP/2.0");
  EXPECT_EQ(r.Reason, "");
  Header want;
  want.Add("Content-Type", "application/json");
  want.Add("X-Request-Id", "7");
  want.Add("Set-Cookie", "a=1");
  want.Add("Set-Cookie", "b=2");
  EXPECT_EQ(r.Header, want);
}

TEST(ResponseHeadParser, KeepsTheReasonPhraseOfHttp1) {
  Response r;
  ResponseHeadParser parser(r);
  parser.Line("HTTP/1.1 503 Service Temporarily Unavailable\r\n");
  // The value loses its surrounding spaces, and Get finds it by a lower-case name through the
  // canonical key.
  parser.Line("Retry-After:  5 \r\n");
  EXPECT_EQ(r.Proto, "HTTP/1.1");
  EXPECT_EQ(r.Reason, "Service Temporarily Unavailable");
  EXPECT_EQ(r.Header.Get("retry-after"), "5");
}

}  // namespace
}  // namespace sdk::http::curl_transport_test
