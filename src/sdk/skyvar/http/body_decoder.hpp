#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sdk/skyvar/http/message.hpp"

// The answer body a service sent gzip- or deflate-encoded, decoded piece by
// piece as it arrives, so an answer of any size passes in little memory.
// Both builds decode here, neither through its HTTP library, so the same
// answer decodes the same (or fails in the same words) on every platform.
namespace sdk::http {

/// Bytes that are not of the answer's encoding.
struct DecodeFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A Content-Encoding naming a coding the program does not decode.
struct UnknownEncoding : std::runtime_error {
  explicit UnknownEncoding(std::string coding)
      : std::runtime_error("unknown content encoding " + coding), Coding(std::move(coding)) {}
  std::string Coding;
};

class BodyDecoder {
 public:
  /// A decoder for the codings a Content-Encoding lists in the order they
  /// were applied ("gzip", "x-gzip", "deflate" in any case, blanks ignored),
  /// undone from the last; "identity" changes nothing. None when no coding is
  /// left. Throws UnknownEncoding for a coding it does not know, or for more
  /// codings than any service applies (each costs a window of memory).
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
