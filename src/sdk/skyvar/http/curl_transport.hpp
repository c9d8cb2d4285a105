#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "sdk/skyvar/http/message.hpp"
#include "sdk/skyvar/http/transport_limits.hpp"

namespace sdk::http {

/// Prepares libcurl for the process, once: the transport calls it before its
/// first request, so a run that sends none (the metadata answer, help) does
/// not pay for the TLS library's set-up. Concurrent first requests are
/// serialised here, and the libcurl and OpenSSL versions this builds against
/// make their global set-up safe while other threads run.
void GlobalInit();

/// The platform transport over libcurl, one handle per request: TLS verified
/// against the system trust store (or the certificates SSL_CERT_FILE and
/// SSL_CERT_DIR name, when set), the proxy ProxyFromEnvironment chooses,
/// HTTP/2 when a TLS server offers it, paths sent as written, redirects not
/// followed (an answer is returned as it came, so credentials never go to
/// another host), an answer decoded when its request carries Accept-Encoding
/// (AnswerBody). A request past one of its limits fails with a TransportError
/// that names the host and the limit.
class CurlTransport : public RoundTripper {
 public:
  CurlTransport() = default;
  explicit CurlTransport(TransportLimits limits);
  Response RoundTrip(const Request& request) override;
  Response Stream(const Request& request, const BodyWriter& body) override;
  /// kDecodedEncodings: the program decodes them itself (AnswerBody).
  std::string AcceptEncoding() const override;

  /// Bounds each later request as a whole (zero: no bound).
  void SetTotalTimeout(std::chrono::milliseconds total);

 private:
  // One transfer; a successful answer's body goes to `sink` when there is one.
  Response perform(const Request& request, const BodyWriter* sink);

  TransportLimits limits_;
  std::atomic<std::int64_t> totalMs_{0};
};

/// The transport of the platform's default client, shared by the process.
std::shared_ptr<RoundTripper> DefaultTransport();

/// Bounds every later request of the default transport to `seconds` (the
/// host's HTTP time-out); zero or less leaves requests without that bound.
void SetDefaultTimeout(std::int64_t seconds);

/// Collects an answer's status line and header fields from the lines libcurl
/// hands over. Names are stored in canonical form, so HTTP/2's lower-case
/// names read like HTTP/1.1's; a later status line (an interim 1xx answer)
/// starts the collection over.
class ResponseHeadParser {
 public:
  explicit ResponseHeadParser(Response& into) : into_(into) {}
  void Line(std::string_view line);
  /// Whether the blank line that ends the last answer's header section came.
  bool Ended() const { return ended_; }

 private:
  Response& into_;
  std::string last_;
  bool ended_ = false;
};

}  // namespace sdk::http
