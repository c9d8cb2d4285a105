/*
 * Tests BodyDecoder::For and its decoders: each supported coding decodes alike whatever piece size
 * feeds it, a list of codings is undone from the last, unknown or too many codings throw naming
 * the coding, every gzip member is decoded, and cut, broken or trailing data shows through Ended
 * or DecodeFailure.
 */
#include "sdk/skyvar/http/body_decoder.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/gzip.hpp"

namespace sdk::http {
namespace {

// About 300000 bytes of distinct lines, far more than one 64 KiB output piece, so decoding must
// hand on several pieces.
std::string Lines() {
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += "{\"RayID\":\"" + std::to_string(i) + "\"}\r\n";
  return text;
}

// Feeds `encoded` in pieces of `step` bytes; returns what came out.
std::string Decode(BodyDecoder& decoder, const std::string& encoded, std::size_t step) {
  std::string out;
  // The last piece may be shorter; substr clamps to what is left.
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
    // Pieces of 1 byte split the two bytes Inflater reads to tell a zlib wrapper from raw deflate,
    // so its head_ buffering is used; 7 falls out of step with everything; the full size feeds all
    // at once.
    for (std::size_t step : {std::size_t{1}, std::size_t{7}, c.encoded.size()}) {
      SCOPED_TRACE(std::string(c.encoding) + " in pieces of " + std::to_string(step));
      auto decoder = BodyDecoder::For(c.encoding);
      ASSERT_NE(decoder, nullptr);
      EXPECT_EQ(Decode(*decoder, c.encoded, step), plain);
      EXPECT_TRUE(decoder->Ended());
    }
  }
}

TEST(BodyDecoder, AListOfCodingsIsUndoneFromTheLastApplied) {
  const std::string plain = Lines();
  struct Case {
    const char* encoding;
    std::string encoded;
  } cases[] = {
      {"gzip, identity", testsupport::Gzip(plain)},
      {" Identity ,GZIP,", testsupport::Gzip(plain)},
      {"deflate, gzip", testsupport::Gzip(testsupport::Deflate(plain))},
      {"gzip, deflate", testsupport::Deflate(testsupport::Gzip(plain))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    auto decoder = BodyDecoder::For(c.encoding);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(Decode(*decoder, c.encoded, 1000), plain);
    EXPECT_TRUE(decoder->Ended());
  }
  // Nothing left but identity, or nothing at all, gives no decoder, so the bytes pass as they
  // came.
  for (const char* encoding : {"", "identity", " identity , IDENTITY"})
    EXPECT_EQ(BodyDecoder::For(encoding), nullptr) << encoding;
}

TEST(BodyDecoder, ACodingItDoesNotKnowIsNamed) {
  struct Case {
    const char* encoding;
    const char* coding;
  } cases[] = {{"br", "br"}, {"gzip, BR", "br"}, {"zstd, gzip", "zstd"}};
  // The name is lowercased and alone, even after a known coding; in "zstd, gzip" zstd fails before
  // gzip is reached.
  for (const auto& c : cases) {
    try {
      BodyDecoder::For(c.encoding);
      ADD_FAILURE() << c.encoding << " was taken";
    } catch (const UnknownEncoding& e) {
      EXPECT_EQ(e.Coding, c.coding);
    }
  }
  // Five stages exceed kMaxCodings of 4, and the error names the whole header.
  EXPECT_THROW(BodyDecoder::For("gzip, gzip, gzip, gzip, gzip"), UnknownEncoding)
      << "no service applies five";
}

TEST(BodyDecoder, EveryMemberOfAGzipBodyIsDecoded) {
  const std::string plain = Lines();
  // Three members, the last of empty text; after each stream end the inflater resets and goes on
  // with the input left.
  const std::string members = testsupport::Gzip(plain.substr(0, 1000)) +
                              testsupport::Gzip(plain.substr(1000)) + testsupport::Gzip("");
  for (std::size_t step : {std::size_t{1}, std::size_t{333}, members.size()}) {
    auto decoder = BodyDecoder::For("gzip");
    EXPECT_EQ(Decode(*decoder, members, step), plain) << step;
    EXPECT_TRUE(decoder->Ended());
  }
  // Cut inside the second member, even right after its first byte.
  const std::size_t first = testsupport::Gzip(plain.substr(0, 1000)).size();
  // At first + 1 only one byte of the second member has come; that byte resets the ended inflater,
  // so Ended is false though the first member ended.
  for (std::size_t cut : {first + 1, first + 20}) {
    auto decoder = BodyDecoder::For("gzip");
    Decode(*decoder, members.substr(0, cut), 7);
    EXPECT_FALSE(decoder->Ended()) << cut;
  }
}

TEST(BodyDecoder, ACutBodyHasNotEndedAndBrokenOrTrailingBytesFail) {
  const std::string encoded = testsupport::Gzip(Lines());
  auto cut = BodyDecoder::For("gzip");
  Decode(*cut, encoded.substr(0, encoded.size() / 2), 4096);
  EXPECT_FALSE(cut->Ended());

  auto broken = BodyDecoder::For("gzip");
  // The wrong header bytes fail inflate while fed in pieces of 4.
  EXPECT_THROW(Decode(*broken, "not gzip at all", 4), DecodeFailure);

  for (const char* encoding : {"gzip", "deflate"}) {
    const std::string whole = std::string(encoding) == "gzip" ? encoded : testsupport::Deflate(Lines());
    // Pieces of whole.size() + 4 bring the body and "more" in one call, pieces of 1 bring them
    // after the end; gzip reads "more" as a broken next member, while deflate refuses any byte
    // after its end.
    for (std::size_t step : {std::size_t{1}, whole.size() + 4}) {
      auto trailing = BodyDecoder::For(encoding);
      EXPECT_THROW(Decode(*trailing, whole + "more", step), DecodeFailure)
          << encoding << " in pieces of " << step;
    }
  }
}

}  // namespace
}  // namespace sdk::http
