/*
 * Tests that AnswerBody, fed a 100000-byte answer in 37-byte pieces, refuses it once past its
 * bound and never holds more room than that bound, whether the bytes come plain or gzip-decoded
 * and whether the status is a success or not.
 */
#include "sdk/skyvar/http/answer_body.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/gzip.hpp"

namespace sdk::http {
namespace {

// A body held grows toward its bound, never past it: an answer that decodes
// to far more than it is refused with the room it took at most the bound.
TEST(AnswerBody, AHeldBodyNeverTakesMoreRoomThanItsBound) {
  const std::string plain(100000, 'x');
  struct Case {
    int status;
    const char* encoding;
    std::string bytes;
    std::size_t bound;
    std::string failure;
  } cases[] = {
      {200, "", plain, 3000, "the answer from api.example.com is larger than 3000 bytes"},
      {200, "gzip", testsupport::Gzip(plain), 3000,
       "the answer from api.example.com is larger than 3000 bytes"},
      {503, "gzip", testsupport::Gzip(plain), 300,
       "the answer from api.example.com with status 503 is larger than 300 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.encoding);
    Request request;
    // Without Accept-Encoding Start builds no decoder, and gzip bytes would be held as they came.
    request.Header.Set("Accept-Encoding", kDecodedEncodings);
    Response answer;
    answer.StatusCode = c.status;
    if (*c.encoding) answer.Header.Set("Content-Encoding", c.encoding);
    // Status 503 lies outside 200 to 299, so its bound is maxErrorBody, 300, and the failure names
    // the status.
    const TransportLimits limits{.maxBody = 3000, .maxErrorBody = 300};
    const std::string host = "api.example.com";
    AnswerBody body(request, answer, nullptr, limits, host);
    std::string failure = "no failure";
    try {
      for (std::size_t at = 0; at < c.bytes.size(); at += 37) {
        body.Take(std::string_view(c.bytes).substr(at, 37));
        // Hold caps growth at min(bound, bit_ceil(need)): a need of 2100 rounds to 4096 but is
        // held to 3000.
        ASSERT_LE(answer.Body.capacity(), c.bound) << "after " << answer.Body.size() << " bytes";
      }
    } catch (const AnswerFailure& e) {
      failure = e.what();
    }
    EXPECT_EQ(failure, c.failure);
    // What was held before the failure is a prefix of the decoded text.
    EXPECT_EQ(answer.Body, plain.substr(0, answer.Body.size()));
  }
}

}  // namespace
}  // namespace sdk::http
