#include "sdk/skyvar/http/header.hpp"

#include <gtest/gtest.h>

#include "sdk/skyvar/http/curl_transport.hpp"

namespace sdk::http {
namespace {

TEST(CanonicalHeaderKey, UpperCasesEachWordOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"X-AUTH-USER-TOKEN", "X-Auth-User-Token"},
      {"content-type", "Content-Type"},
      {"www-authenticate", "Www-Authenticate"},
      {"x-request-id", "X-Request-Id"},
      {"etag", "Etag"},
      {"bad name", "bad name"},  // not a header name: left as it is
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(CanonicalHeaderKey(in), want) << in;
}

TEST(ResponseHeadParser, ReadsHttp2AnswersWithCanonicalNames) {
  Response r;
  ResponseHeadParser parser(r);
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
  parser.Line("Retry-After:  5 \r\n");
  EXPECT_EQ(r.Proto, "HTTP/1.1");
  EXPECT_EQ(r.Reason, "Service Temporarily Unavailable");
  EXPECT_EQ(r.Header.Get("retry-after"), "5");
}

}  // namespace
}  // namespace sdk::http
