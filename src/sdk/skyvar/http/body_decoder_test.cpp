#include "sdk/skyvar/http/body_decoder.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/gzip.hpp"

namespace sdk::http {
namespace {

std::string Lines() {
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += "{\"RayID\":\"" + std::to_string(i) + "\"}\r\n";
  return text;
}

// Feeds `encoded` in pieces of `step` bytes; returns what came out.
std::string Decode(BodyDecoder& decoder, const std::string& encoded, std::size_t step) {
  std::string out;
  for (std::size_t at = 0; at < encoded.size(); at += step)
    decoder.Feed(std::string_view(encoded).substr(at, step),
                 [&](std::string_view piece) { out.append(piece); });
  return out;
}

TEST(BodyDecoder, DecodesEachEncodingWhateverThePiecesAre) {
  const std::string plain = Lines();
  struct Case {
    const char* encoding;
    std::string encoded;
  } cases[] = {
      {"gzip", testsupport::Gzip(plain)},
      {"X-GZIP", testsupport::Gzip(plain)},
      {"deflate", testsupport::Deflate(plain)},
      {"Deflate", testsupport::Deflate(plain, true)},  // raw, as some services send it
  };
  for (const auto& c : cases) {
    for (std::size_t step : {std::size_t{1}, std::size_t{7}, c.encoded.size()}) {
      SCOPED_TRACE(std::string(c.encoding) + " in pieces of " + std::to_string(step));
      auto decoder = BodyDecoder::For(c.encoding);
      ASSERT_NE(decoder, nullptr);
      EXPECT_EQ(Decode(*decoder, c.encoded, step), plain);
      EXPECT_TRUE(decoder->Ended());
    }
  }
}

TEST(BodyDecoder, NoDecoderForNoEncodingOrOneItDoesNotKnow) {
  for (const char* encoding : {"", "identity", "br", "gzip, br"})
    EXPECT_EQ(BodyDecoder::For(encoding), nullptr);
}

TEST(BodyDecoder, ACutBodyHasNotEndedAndBrokenOrTrailingBytesFail) {
  const std::string encoded = testsupport::Gzip(Lines());
  auto cut = BodyDecoder::For("gzip");
  Decode(*cut, encoded.substr(0, encoded.size() / 2), 4096);
  EXPECT_FALSE(cut->Ended());

  auto broken = BodyDecoder::For("gzip");
  EXPECT_THROW(Decode(*broken, "not gzip at all", 4), DecodeFailure);

  auto trailing = BodyDecoder::For("gzip");
  EXPECT_THROW(Decode(*trailing, encoded + "more", encoded.size() + 4), DecodeFailure);
}

}  // namespace
}  // namespace sdk::http
