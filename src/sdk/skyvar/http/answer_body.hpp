#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sdk/skyvar/http/body_decoder.hpp"
#include "sdk/skyvar/http/message.hpp"
#include "sdk/skyvar/http/transport_limits.hpp"

namespace sdk::http {

/// Why an answer's body could not be taken, in the words both builds use
/// (the text is the reason alone, without the request it belongs to).
struct AnswerFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// An answer's body as it comes off the wire, taken alike by every platform
/// transport: decoded when the request asks for content encodings and the
/// answer names some; a successful answer's body handed to the stream's
/// writer when it is streamed, any other held in the answer within a bound
/// (far lower for an answer that is not a success, which is only shown cut).
class AnswerBody {
 public:
  /// For `answer` to `request`, its status and header known; `sink` is the
  /// stream's writer, if any; `host` names the host in failures. Neither is
  /// copied: each must outlive this.
  AnswerBody(const Request& request, Response& answer, const BodyWriter* sink, const TransportLimits& limits,
             const std::string& host);
  AnswerBody(const AnswerBody&) = delete;
  AnswerBody& operator=(const AnswerBody&) = delete;

  /// Takes the next bytes received. Throws AnswerFailure for an answer past
  /// its bound, in an encoding the program does not decode or with damaged
  /// data; what the writer throws passes through.
  void Take(std::string_view bytes);
  /// The transfer has ended without an error of its own. Throws AnswerFailure
  /// when the compressed data has not reached its end; else, once a body was
  /// decoded, drops the header fields that describe the encoded bytes rather
  /// than the body.
  void Finish();

 private:
  void Start();
  void Hold(std::string_view piece);

  const Request& request_;
  Response& answer_;
  const BodyWriter* sink_;
  const TransportLimits& limits_;
  const std::string& host_;
  bool started_ = false;
  bool took_ = false;
  bool streamed_ = false;
  std::size_t bound_ = 0;
  std::unique_ptr<BodyDecoder> decoder_;
  // A coding named that no decoder undoes: refused once bytes come.
  std::optional<std::string> undecodable_;
  BodyWriter deliver_;
};

}  // namespace sdk::http
