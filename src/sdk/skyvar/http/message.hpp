#pragma once

#include <stdexcept>
#include <string>

#include "sdk/skyvar/http/header.hpp"

// One HTTP exchange as the REST client and the transports see it. Bodies are
// held whole in memory, so a request can be sent again with the same bytes
// and an answer stays readable after the transfer has ended.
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

/// Sends one request and returns its answer.
class RoundTripper {
 public:
  virtual ~RoundTripper() = default;
  /// The answer, whatever its status; throws TransportError when none came.
  virtual Response RoundTrip(const Request& request) = 0;
};

}  // namespace sdk::http
