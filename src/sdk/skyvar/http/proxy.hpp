#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The proxy a request goes through, chosen from the environment in one
// place for both builds, so each build routes a request alike and knows
// whether a failure to connect was the server's or the proxy's.
namespace sdk::http {

/// The proxy the environment names for a URL of this scheme ("http" or
/// "https") and host (as the URL writes it, port and IPv6 brackets allowed),
/// as the variable holds it ("http://user:secret@proxy.example.com:3128/"),
/// or none when the request goes direct: https_proxy or HTTPS_PROXY for
/// https, http_proxy (in lower case only) for http, else all_proxy or
/// ALL_PROXY; none when no_proxy or NO_PROXY names the host. That list is
/// "*" for every host, or names separated by commas or blanks: a name
/// matches itself and the names under it ("example.com" and ".example.com"
/// both match "api.example.com"), an address matches itself or, with a
/// prefix length ("10.0.0.0/8", "fd00::/8"), the addresses of its network.
std::optional<std::string> ProxyFromEnvironment(const std::string& scheme, const std::string& host);

/// A proxy as its URL names it.
struct Proxy {
  /// In lower case; "http" when the URL names none.
  std::string scheme;
  /// As written, an IPv6 address in brackets.
  std::string host;
  /// As written; kDefaultProxyPort (443 for an https proxy) when the URL has none.
  std::string port;
  /// The user-info's two parts, percent-decoded.
  std::string user;
  std::string password;

  /// Whether the URL carries a user or a password: they go to the proxy as Basic credentials.
  bool HasCredentials() const { return !user.empty() || !password.empty(); }
  /// "host:port", the way failures name the proxy: never with its credentials.
  std::string HostPort() const;
  bool operator==(const Proxy&) const = default;
};

/// The port of a proxy whose URL names none, on both builds (libcurl's).
inline constexpr const char* kDefaultProxyPort = "1080";

/// The parts of a proxy URL ("http://corp%5Cjane:p%40ss@proxy.example.com:3128/",
/// "proxy.example.com:3128"), unchecked.
Proxy ParseProxy(const std::string& proxy);

/// How a request to `host` (as the URL writes it) of this scheme goes: the
/// proxy the environment chooses, or none. A host or proxy that neither
/// build looks up alike is refused before any lookup, on both builds in the
/// same words, as is a proxy whose port is not a port.
struct Route {
  std::optional<Proxy> proxy;
  /// Why the request cannot go; empty when it can.
  std::string refusal;
};
Route RouteTo(const std::string& scheme, const std::string& host);

namespace detail {
/// The http_proxy variable as spelt in lower case only, which a web server's
/// CGI environment cannot set from a request header (its HTTP_PROXY).
std::string LowerCaseHttpProxy();
/// The 16 bytes of an IPv6 address, or of an IPv4 address (`v6` false) in
/// the first four; none when `text` is not an address of that kind.
std::optional<std::array<unsigned char, 16>> ParseAddress(const std::string& text, bool v6);
}  // namespace detail

}  // namespace sdk::http
