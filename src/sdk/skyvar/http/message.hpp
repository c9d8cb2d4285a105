#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sdk/skyvar/http/header.hpp"

// One HTTP exchange as the REST client and the transports see it. Bodies are
// held whole in memory, so a request can be sent again with the same bytes
// and an answer stays readable after the transfer has ended; only a streamed
// answer's body (RoundTripper::Stream) is handed on as it arrives instead.
namespace sdk::http {

/// A request ready to send.
struct Request {
  std::string Method = "GET";
  /// The absolute URL, sent as written (dot segments are not merged).
  std::string URL;
  http::Header Header;
  std::string Body;
};

/// A complete answer.
struct Response {
  int StatusCode = 0;
  /// The reason phrase as received, or the standard one when none came (HTTP/2).
  std::string Reason;
  /// "HTTP/1.1", "HTTP/1.0" or "HTTP/2.0".
  std::string Proto = "HTTP/1.1";
  http::Header Header;
  std::string Body;
};

/// No answer came back: no connection, TLS failure, a request that cannot be sent.
class TransportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Receives a streamed answer's body piece by piece, in order, as it arrives.
/// It may throw: the transfer then ends and the exception reaches the caller.
using BodyWriter = std::function<void(std::string_view piece)>;

/// Sends one request and returns its answer.
class RoundTripper {
 public:
  virtual ~RoundTripper() = default;
  /// The answer, whatever its status; throws TransportError when none came.
  virtual Response RoundTrip(const Request& request) = 0;
  /// As RoundTrip, except that the body of a successful (2xx) answer goes to
  /// `body` as it arrives, is held nowhere and has no size bound; the answer
  /// returned then has an empty Body. Any other answer's body is held as
  /// RoundTrip holds it. A failure after part of the body was handed on is a
  /// TransportError like any other.
  virtual Response Stream(const Request& request, const BodyWriter& body) = 0;
  /// The Accept-Encoding value naming the content encodings this transport
  /// decodes itself when a request carries it; empty when it decodes none.
  virtual std::string AcceptEncoding() const = 0;
};

}  // namespace sdk::http
