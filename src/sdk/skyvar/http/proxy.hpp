#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The proxy a request goes through, chosen from the environment and read in
// one place for both builds, so each build routes a request alike, refuses
// the same settings in the same words, and knows whether a failure was the
// service's or the proxy's.
namespace sdk::http {

/// A proxy variable that is set: its name as spelt ("HTTPS_PROXY") and its
/// value without the blanks around it.
struct ProxySetting {
  std::string variable;
  std::string value;
  bool operator==(const ProxySetting&) const = default;
};

/// The proxy setting the environment names for a URL of this scheme ("http"
/// or "https") and host (as the URL writes it, port and IPv6 brackets
/// allowed), or none when the request goes direct: https_proxy or
/// HTTPS_PROXY for https, http_proxy (in lower case only) for http, else
/// all_proxy or ALL_PROXY; a value that is blank counts as unset. None when
/// no_proxy or NO_PROXY names the host. That list is "*" for every host, or
/// entries separated by commas or blanks: a name matches itself and the
/// names under it ("example.com" and ".example.com" both match
/// "api.example.com"), an address matches itself or, with a prefix length
/// ("10.0.0.0/8", "fd00::/8"), the addresses of its network. An entry with
/// a port ("api.example.com:8443", "[::1]:8443") matches on that port only
/// (a URL without one is on its scheme's), one without on every port.
std::optional<ProxySetting> ProxyFromEnvironment(const std::string& scheme, const std::string& host);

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

  /// Whether the URL carries a user or a password: they go to the proxy as
  /// its credentials.
  bool HasCredentials() const { return !user.empty() || !password.empty(); }
  /// "host:port", the way failures name the proxy: never with its credentials.
  std::string HostPort() const;
  bool operator==(const Proxy&) const = default;
};

/// The port of a proxy whose URL names none, on both builds (libcurl's).
inline constexpr const char* kDefaultProxyPort = "1080";

/// The client that speaks to the proxy, which decides the kinds of proxy a
/// build reaches: libcurl speaks HTTP, HTTP over TLS and SOCKS to a proxy,
/// WinHTTP plain HTTP alone.
enum class ProxyClient { kCurl, kWinHttp };

/// How a request goes: through `proxy`, direct (neither proxy nor refusal),
/// or not at all (`refusal`, why not: in the program's words, never quoting
/// what may be a credential).
struct Route {
  std::optional<Proxy> proxy;
  std::string refusal;
};

/// The proxy `setting` names, or why `client` cannot use it. A URL reads
/// [scheme://][user[:password]@]host[:port][/...]: a scheme that is not one
/// of a proxy (http, https, socks4, socks4a, socks5, socks5h) or that the
/// client does not speak, an "@" after the host (a "/", "?" or "#" in a
/// password left unescaped), no host, a port that is not one, or a host not
/// written in ASCII is refused.
Route ReadProxy(const ProxySetting& setting, ProxyClient client);

/// How a request to `host` (as the URL writes it) of this scheme goes on
/// this build: the proxy the environment chooses, read by ReadProxy, or
/// direct. A host that neither build looks up alike is refused before any
/// lookup, on both builds in the same words.
Route RouteTo(const std::string& scheme, const std::string& host);

/// `host` as failures name it once the request has passed the proxy: with
/// the proxy it went through ("api.example.com through the proxy
/// proxy.example.com:3128"), so the user knows which way it went.
std::string Through(const std::string& host, const std::optional<Proxy>& proxy);

namespace detail {
/// This build's client.
extern const ProxyClient kProxyClient;
/// The http_proxy variable as spelt in lower case only, which a web server's
/// CGI environment cannot set from a request header (its HTTP_PROXY).
std::string LowerCaseHttpProxy();
/// The 16 bytes of an IPv6 address, or of an IPv4 address (`v6` false) in
/// the first four; none when `text` is not an address of that kind.
std::optional<std::array<unsigned char, 16>> ParseAddress(const std::string& text, bool v6);
}  // namespace detail

}  // namespace sdk::http
