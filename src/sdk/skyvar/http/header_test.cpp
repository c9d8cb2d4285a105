#include "sdk/skyvar/http/header.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sdk::http
