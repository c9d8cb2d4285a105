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

/// The proxy's host and port alone, without scheme, user-info or path.
std::string ProxyHostPort(const std::string& proxy);

namespace detail {
/// The http_proxy variable as spelt in lower case only, which a web server's
/// CGI environment cannot set from a request header (its HTTP_PROXY).
std::string LowerCaseHttpProxy();
/// The 16 bytes of an IPv6 address, or of an IPv4 address (`v6` false) in
/// the first four; none when `text` is not an address of that kind.
std::optional<std::array<unsigned char, 16>> ParseAddress(const std::string& text, bool v6);
}  // namespace detail

}  // namespace sdk::http
