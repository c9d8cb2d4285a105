#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "sdk/skyvar/http/message.hpp"

namespace sdk::http {

/// The platform transport on Windows, over the system's WinHTTP, one session
/// per request: TLS verified against the system trust store, proxies taken
/// from the environment as the Linux build takes them (https_proxy or
/// HTTPS_PROXY, http_proxy, all_proxy or ALL_PROXY, no_proxy or NO_PROXY),
/// HTTP/2 when a TLS server offers it, paths sent as written, redirects not
/// followed (an answer is returned as it came, so credentials never go to
/// another host).
class WinHttpTransport : public RoundTripper {
 public:
  /// Zero means no limit. The defaults are the Linux transport's: five minutes
  /// to connect, no limit on a slow answer.
  struct Timeouts {
    std::chrono::milliseconds connect{std::chrono::minutes(5)};
    std::chrono::milliseconds send{0};
    std::chrono::milliseconds receive{0};
  };

  WinHttpTransport() = default;
  explicit WinHttpTransport(Timeouts timeouts) : timeouts_(timeouts) {}

  Response RoundTrip(const Request& request) override;

 private:
  Timeouts timeouts_;
};

/// The proxy the environment names for a URL of this scheme and host ("http"
/// or "https"), as "host:port" with its scheme removed, or nothing when the
/// request goes direct (no proxy set, or the host matches no_proxy).
std::optional<std::string> ProxyFromEnvironment(const std::string& scheme, const std::string& host);

}  // namespace sdk::http
