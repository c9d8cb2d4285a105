#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "sdk/common/rest/request.hpp"
#include "sdk/skyvar/http/message.hpp"
#include "support/json_reader.hpp"

namespace sdk::rest {

/// An answer outside 200 to 299, with its status, the body as received and
/// the header fields (a caller may be told when to ask again); the text shows
/// the body cut to its first kilobyte.
class ErrorResponse : public std::runtime_error {
 public:
  ErrorResponse(int statusCode, std::string message, http::Header header = {});
  int StatusCode;
  std::string Message;
  http::Header Header;
};

/// The mark that ends a text shown cut short, `more` bytes before its end:
/// "... (N more bytes)".
std::string CutMark(std::size_t more);

/// A successful answer without a JSON value where a result was expected.
class ErrEmptyResponseBody : public std::runtime_error {
 public:
  ErrEmptyResponseBody() : std::runtime_error("empty response body") {}
};

/// A successful answer that is not JSON of the result's shape; the text is the decoder's.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
/// The first JSON value of `body`, anything after it ignored. Throws
/// ErrEmptyResponseBody when the body holds only blanks, DecodeError when it is not JSON.
template <class Json>
Json FirstJSONValue(const std::string& body);
extern template nlohmann::json FirstJSONValue<nlohmann::json>(const std::string&);
extern template nlohmann::ordered_json FirstJSONValue<nlohmann::ordered_json>(const std::string&);
/// Throws ErrEmptyResponseBody when `body` holds only blanks.
void RequireValue(const std::string& body);
/// Writes `body` to `out` and flushes it; throws when the stream fails.
void WriteBody(const std::string& body, std::ostream& out);
}  // namespace detail

/// The REST client: adds its default headers to each request, sends it through
/// its transport and turns the answer into a result or an error. Safe to use
/// from several tasks at once.
class Client {
 public:
  /// A client on the platform's default transport with no default headers.
  Client();
  /// A client on `httpClient` (the default transport when absent).
  explicit Client(std::shared_ptr<http::RoundTripper> httpClient);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  const std::shared_ptr<http::RoundTripper>& HTTPClient() const { return httpClient_; }

  /// A copy of the headers added to every request that lacks them.
  http::Header DefaultHeader() const;
  /// Replaces the default headers as a whole; a send running at the same
  /// time uses either the old set or the new one, never a mix.
  void SetDefaultHeader(http::Header header);

  /// Sends the request and returns the answer, its body unread by the client.
  /// Throws the build error, the transport's http::TransportError, or
  /// ErrorResponse for a status outside 200 to 299. Every request asks for the
  /// content encodings the transport decodes (unless it names its own).
  http::Response Do(Request& request);

  /// Sends the request as Do does, and hands a successful answer's body to
  /// `body` piece by piece as it arrives, holding none of it (the answer
  /// returned has an empty body): for answers of any size. Throws as Do does;
  /// a failure after some of the body was handed on reaches the caller after
  /// those pieces.
  http::Response Stream(Request& request, const http::BodyWriter& body);

  /// As above, and on success puts the answer into `result`: an output stream
  /// receives the raw body; anything else is filled from the body's first JSON
  /// value (ErrEmptyResponseBody when there is none, DecodeError when it is
  /// not JSON or does not fit). A result type with a DecodeAnswer(body, result)
  /// of its own (found by argument-dependent lookup) is read by it in one pass,
  /// without a JSON tree; its syntax errors become DecodeError, its other
  /// errors pass unchanged.
  template <class T>
  http::Response Do(Request& request, T& result) {
    http::Response response = Do(request);
    if constexpr (std::is_base_of_v<std::ostream, T>) {
      detail::WriteBody(response.Body, result);
    } else if constexpr (nlohmann::detail::is_basic_json<T>::value) {
      result = detail::FirstJSONValue<T>(response.Body);
    } else if constexpr (requires(std::string_view body) { DecodeAnswer(body, result); }) {
      detail::RequireValue(response.Body);
      try {
        DecodeAnswer(std::string_view(response.Body), result);
      } catch (const support::json::SyntaxError& e) {
        throw DecodeError(e.what());
      }
    } else {
      using Json = std::conditional_t<nlohmann::detail::has_from_json<nlohmann::json, T>::value,
                                      nlohmann::json, nlohmann::ordered_json>;
      Json value = detail::FirstJSONValue<Json>(response.Body);
      try {
        value.get_to(result);
      } catch (const nlohmann::json::exception& e) {
        throw DecodeError(e.what());
      }
    }
    return response;
  }

 private:
  // The request as sent: built, with the default headers and the Accept,
  // Content-Type and Accept-Encoding the request does not set itself.
  http::Request prepare(Request& request) const;

  std::shared_ptr<http::RoundTripper> httpClient_;
  mutable std::mutex mu_;
  http::Header defaultHeader_;
};

/// A client on the platform's default transport with no default headers.
std::shared_ptr<Client> NewClient();

}  // namespace sdk::rest
