#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/skyvar/http/message.hpp"
#include "sdk/skyvar/http/proxy.hpp"
#include "sdk/skyvar/http/transport_limits.hpp"

namespace sdk::http {

/// The platform transport on Windows, over the system's WinHTTP, one session
/// per request: TLS verified against the system trust store, the proxy
/// ProxyFromEnvironment chooses (as the Linux build does), HTTP/2 when a TLS
/// server offers it, paths sent as written, redirects not followed (an answer
/// is returned as it came, so credentials never go to another host), an
/// answer decoded when its request carries Accept-Encoding (AnswerBody).
/// Requests are held to the limits the Linux transport holds them to, and
/// fail past one with the same words.
class WinHttpTransport : public RoundTripper {
 public:
  WinHttpTransport() = default;
  explicit WinHttpTransport(TransportLimits limits);

  Response RoundTrip(const Request& request) override;
  Response Stream(const Request& request, const BodyWriter& body) override;
  /// kDecodedEncodings: the program decodes them itself (AnswerBody).
  std::string AcceptEncoding() const override;

  /// Bounds each later request as a whole (zero: no bound).
  void SetTotalTimeout(std::chrono::milliseconds total);

 private:
  // One exchange; a successful answer's body goes to `sink` when there is one.
  Response perform(const Request& request, const BodyWriter* sink);

  TransportLimits limits_;
  std::atomic<std::int64_t> totalMs_{0};
};

/// The proxy's name as WinHTTP takes it ("proxy.example.com:3128",
/// "[::1]:3128"): host and port, never its scheme or credentials.
std::wstring WinHttpProxyName(const Proxy& proxy);

}  // namespace sdk::http
