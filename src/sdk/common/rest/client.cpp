/*
 * The REST client's sending path: prepare builds each request and fills in the default headers
 * plus Accept, Content-Type and Accept-Encoding, then Do or Stream hands it to the transport, and
 * Succeeded turns a status outside 200 to 299 into ErrorResponse. The default header set is
 * guarded by mu_ and copied out once per send, so a send sees one whole set. FirstJSONValue,
 * RequireValue and WriteBody serve the header's templated Do, and Shown shortens a body for
 * exception text only.
 */
#include "sdk/common/rest/client.hpp"

#include <fmt/format.h>

#include <type_traits>

#include "sdk/skyvar/http/curl_transport.hpp"
#include "support/json_reader.hpp"

namespace sdk::rest {

namespace {

// An error page can be megabytes of markup: the text shown is cut to a
// length a user can read, at a character boundary.
constexpr std::size_t kShownBodyBytes = 1024;

std::string Shown(const std::string& body) {
  if (body.size() <= kShownBodyBytes) return body;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut lands before a lead byte. With
  // 1023 'x', a two-byte character and 5000 'y' (6025 bytes), body[1024] is a continuation, so cut
  // becomes 1023 and the mark reads 5002 more bytes.
  std::size_t cut = kShownBodyBytes;
  while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;
  return body.substr(0, cut) + ' ' + CutMark(body.size() - cut);
}

}  // namespace

std::string CutMark(std::size_t more) {
  return fmt::format("... ({} more bytes)", more);
}

// Only the what() text is shortened; Message keeps the body whole.
ErrorResponse::ErrorResponse(int statusCode, std::string message, http::Header header)
    : std::runtime_error(fmt::format("Error response from server. Status code: {}; message: {}", statusCode,
                                     Shown(message))),
      StatusCode(statusCode),
      Message(std::move(message)),
      Header(std::move(header)) {}

namespace detail {

// A body that is empty or holds only spaces, tabs, CR and LF counts as having no value.
void RequireValue(const std::string& body) {
  if (body.find_first_not_of(" \t\r\n") == std::string::npos) throw ErrEmptyResponseBody();
}

void WriteBody(const std::string& body, std::ostream& out) {
  out.write(body.data(), static_cast<std::streamsize>(body.size()));
  out.flush();
  // Checked after the flush, so a failure while flushing buffered data is reported too.
  if (!out) throw std::runtime_error("write answer body: output stream failed");
}

template <class Json>
Json FirstJSONValue(const std::string& body) {
  RequireValue(body);
  // Only the first value counts: trailing data is ignored.
  try {
    // The two JSON types go to different support::json parsers, and a SyntaxError from either
    // becomes DecodeError.
    if constexpr (std::is_same_v<Json, nlohmann::json>)
      return support::json::ParseFirstSorted(body);
    else
      return support::json::ParseFirst(body);
  } catch (const support::json::SyntaxError& e) {
    throw DecodeError(e.what());
  }
}

// These explicit instantiations match the extern declarations in the header; any other Json type
// has no definition to link against.
template nlohmann::json FirstJSONValue<nlohmann::json>(const std::string&);
template nlohmann::ordered_json FirstJSONValue<nlohmann::ordered_json>(const std::string&);

}  // namespace detail

Client::Client() : Client(nullptr) {}

// A null transport falls back to the default one, so httpClient_ is never null afterwards.
Client::Client(std::shared_ptr<http::RoundTripper> httpClient)
    : httpClient_(httpClient ? std::move(httpClient) : http::DefaultTransport()) {}

http::Header Client::DefaultHeader() const {
  std::lock_guard lock(mu_);
  return defaultHeader_;
}

void Client::SetDefaultHeader(http::Header header) {
  std::lock_guard lock(mu_);
  defaultHeader_ = std::move(header);
}

http::Request Client::prepare(Request& request) const {
  http::Request out = request.Build();
  // DefaultHeader() is called once here, so the loop works on one copy. A default is skipped when
  // the request already has a non-empty value under that name; otherwise every value of the
  // default is added.
  for (const auto& [name, values] : DefaultHeader()) {
    if (!out.Header.Get(name).empty()) continue;
    for (const auto& value : values) out.Header.Add(name, value);
  }
  // These defaults apply to every request, including a GET without a body.
  if (out.Header.Get("Accept").empty()) out.Header.Set("Accept", "application/json");
  if (out.Header.Get("Content-Type").empty()) out.Header.Set("Content-Type", "application/json");
  // Long answers travel compressed where the transport can decode them.
  if (!out.Header.Has("Accept-Encoding"))
    if (auto encodings = httpClient_->AcceptEncoding(); !encodings.empty())
      out.Header.Set("Accept-Encoding", std::move(encodings));
  return out;
}

namespace {

// An answer outside 2xx fails the request, its header kept for the caller
// (a Retry-After, say).
http::Response Succeeded(http::Response response) {
  // Both bounds are inclusive, so 200 and 299 succeed.
  if (response.StatusCode < 200 || response.StatusCode > 299)
    throw ErrorResponse(response.StatusCode, std::move(response.Body), std::move(response.Header));
  return response;
}

}  // namespace

http::Response Client::Do(Request& request) {
  return Succeeded(httpClient_->RoundTrip(prepare(request)));
}

http::Response Client::Stream(Request& request, const http::BodyWriter& body) {
  return Succeeded(httpClient_->Stream(prepare(request), body));
}

std::shared_ptr<Client> NewClient() {
  return std::make_shared<Client>();
}

}  // namespace sdk::rest
