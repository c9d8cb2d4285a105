#pragma once

#include <memory>
#include <stdexcept>
#include <string_view>

#include "sdk/skyvar/http/message.hpp"

// The answer body a service sent gzip- or deflate-encoded, decoded piece by
// piece as it arrives, so an answer of any size passes in little memory.
// WinHTTP decodes only on some systems (and not at all under Wine); this
// makes the Windows build decode what it asks for everywhere.
namespace sdk::http {

/// Bytes that are not of the answer's encoding.
struct DecodeFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class BodyDecoder {
 public:
  /// A decoder for the answer's Content-Encoding ("gzip", "x-gzip" or
  /// "deflate", in any case); none for no encoding, "identity" or one it
  /// does not know, whose bytes are the body as they come.
  static std::unique_ptr<BodyDecoder> For(std::string_view contentEncoding);

  virtual ~BodyDecoder() = default;
  /// Decodes the next bytes of the encoded body, handing what they decode to
  /// `out`. Throws DecodeFailure for bytes that are not of the encoding or
  /// that come after its end; what `out` throws passes through.
  virtual void Feed(std::string_view encoded, const BodyWriter& out) = 0;
  /// Whether the encoded body has reached its end; a body cut short has not.
  virtual bool Ended() const = 0;
};

}  // namespace sdk::http
