#include "sdk/skyvar/http/proxy.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/env.hpp"
#include "sdk/skyvar/http/transport_limits.hpp"
#include "sdk/skyvar/http/url.hpp"
#include "support/ascii.hpp"

namespace sdk::http {
namespace {

using support::Lower;
using support::Trim;

// The first of the variables that holds more than blanks.
std::optional<ProxySetting> FirstSet(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const std::string set = skyvar::Getenv(name);
    if (const auto value = Trim(set); !value.empty()) return ProxySetting{name, std::string(value)};
  }
  return std::nullopt;
}

// A "name:port" or "[v6]:port" cut into its two parts; a bare IPv6 address
// (more than one colon, no brackets) has no port.
std::pair<std::string_view, std::string_view> SplitPort(std::string_view text) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return {text, {}};
  if (text.front() == '[') {
    if (colon == 0 || text[colon - 1] != ']') return {text, {}};
  } else if (text.find(':') != colon) {
    return {text, {}};
  }
  return {text.substr(0, colon), text.substr(colon + 1)};
}

bool IsPort(std::string_view digits) {
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  const auto value = std::stoul(std::string(digits));
  return value > 0 && value <= 65535;
}

// Whether the address `host` lies in `entry`, an address with an optional
// prefix length (none: the whole address).
bool InNetwork(const std::array<unsigned char, 16>& host, bool v6, std::string_view entry) {
  const auto slash = entry.find('/');
  const unsigned width = v6 ? 128 : 32;
  unsigned bits = width;
  if (slash != std::string_view::npos) {
    const std::string digits(entry.substr(slash + 1));
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    bits = static_cast<unsigned>(std::stoul(digits));
    if (bits == 0 || bits > width) bits = width;
  }
  std::string address(entry.substr(0, slash));
  if (v6 && address.size() > 1 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  const auto network = detail::ParseAddress(address, v6);
  if (!network) return false;
  for (unsigned i = 0; i < bits; ++i) {
    const unsigned mask = 0x80u >> (i % 8);
    if ((host[i / 8] & mask) != ((*network)[i / 8] & mask)) return false;
  }
  return true;
}

// `name`: the host without port or brackets; `port`: the request's.
bool Bypassed(const std::string& name, std::string_view port, const std::string& noProxy) {
  if (noProxy.empty()) return false;
  if (noProxy == "*") return true;
  std::optional<std::array<unsigned char, 16>> address;
  bool v6 = name.find(':') != std::string::npos;
  address = detail::ParseAddress(name, v6);
  std::string host = Lower(name);
  if (!host.empty() && host.back() == '.') host.pop_back();
  std::string_view rest = noProxy;
  while (!rest.empty()) {
    const auto end = rest.find_first_of(", \t");
    auto [entry, entryPort] = SplitPort(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (entry.empty()) continue;
    // An entry with a port is for that port alone.
    if (!entryPort.empty() && !(IsPort(entryPort) && IsPort(port) &&
                                std::stoul(std::string(entryPort)) == std::stoul(std::string(port))))
      continue;
    if (address) {
      if (InNetwork(*address, v6, entry)) return true;
      continue;
    }
    std::string domain = Lower(entry);
    if (domain.front() == '.') domain.erase(0, 1);
    if (!domain.empty() && domain.back() == '.') domain.pop_back();
    if (domain.empty()) continue;
    if (host == domain) return true;
    if (host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.')
      return true;
  }
  return false;
}

// Whether `text` can be a URL's scheme: a letter, then letters, digits, "+", "-" or ".".
bool IsScheme(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

// The words for a proxy URL that cannot be used: they name the variable, and
// nothing of the URL that may be part of a user or password.
std::string ProxyUrlAtAfterHost(const std::string& variable) {
  return i18n::T(
      "the proxy URL in {{.Variable}} has an \"@\" after its host: write \"/\", \"?\", \"#\" and \"@\" "
      "in its user and password percent-encoded (%2F, %3F, %23, %40)",
      {{"Variable", variable}});
}

std::string ProxyUrlWithoutHost(const std::string& variable) {
  return i18n::T("the proxy URL in {{.Variable}} names no host", {{"Variable", variable}});
}

std::string ProxyUrlInvalidPort(const std::string& variable) {
  return i18n::T("the proxy URL in {{.Variable}} has an invalid port", {{"Variable", variable}});
}

std::string ProxySchemeUnknown(const std::string& variable, const std::string& scheme) {
  return i18n::T(
      "the proxy URL in {{.Variable}} has the scheme \"{{.Scheme}}\", which is not a proxy's: use http, "
      "https, socks4, socks4a, socks5 or socks5h",
      {{"Variable", variable}, {"Scheme", scheme}});
}

std::string ProxyOverTlsUnsupported(const std::string& variable, const std::string& scheme) {
  return i18n::T(
      "the proxy URL in {{.Variable}} has the scheme \"{{.Scheme}}\": the Windows build cannot reach a proxy "
      "over TLS",
      {{"Variable", variable}, {"Scheme", scheme}});
}

std::string ProxyNotHttpUnsupported(const std::string& variable, const std::string& scheme) {
  return i18n::T(
      "the proxy URL in {{.Variable}} has the scheme \"{{.Scheme}}\": the Windows build speaks to HTTP "
      "proxies only",
      {{"Variable", variable}, {"Scheme", scheme}});
}

// The kinds of proxy, and which client reaches each.
struct ProxyScheme {
  std::string_view name;
  // Why WinHTTP does not reach it; empty when it does. libcurl reaches them all.
  std::string (*winHttpRefusal)(const std::string& variable, const std::string& scheme);
};
constexpr ProxyScheme kProxySchemes[] = {
    {"http", nullptr},
    {"https", ProxyOverTlsUnsupported},
    {"socks4", ProxyNotHttpUnsupported},
    {"socks4a", ProxyNotHttpUnsupported},
    {"socks5", ProxyNotHttpUnsupported},
    {"socks5h", ProxyNotHttpUnsupported},
};

}  // namespace

std::optional<ProxySetting> ProxyFromEnvironment(const std::string& scheme, const std::string& host) {
  // The host without a port or IPv6 brackets, and the port it is asked on.
  auto [name, port] = SplitPort(host);
  if (name.size() > 1 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  const bool https = Lower(scheme) == "https";
  if (port.empty()) port = https ? "443" : "80";
  const auto noProxy = FirstSet({"no_proxy", "NO_PROXY"});
  if (noProxy && Bypassed(std::string(name), port, noProxy->value)) return std::nullopt;
  std::optional<ProxySetting> proxy;
  if (https) {
    proxy = FirstSet({"https_proxy", "HTTPS_PROXY"});
  } else if (const std::string set = detail::LowerCaseHttpProxy(); !Trim(set).empty()) {
    proxy = ProxySetting{"http_proxy", std::string(Trim(set))};
  }
  return proxy ? proxy : FirstSet({"all_proxy", "ALL_PROXY"});
}

std::string Proxy::HostPort() const {
  return host + ":" + port;
}

Route ReadProxy(const ProxySetting& setting, ProxyClient client) {
  const std::string& variable = setting.variable;
  Proxy proxy;
  std::string_view rest = setting.value;
  // Text before "://" that cannot be a scheme is no scheme: it may be a user
  // or password, and is never quoted.
  if (auto sep = rest.find("://"); sep != std::string_view::npos && IsScheme(rest.substr(0, sep))) {
    proxy.scheme = Lower(rest.substr(0, sep));
    rest.remove_prefix(sep + 3);
  } else {
    proxy.scheme = "http";
  }
  const auto kind = std::find_if(std::begin(kProxySchemes), std::end(kProxySchemes),
                                 [&](const ProxyScheme& s) { return s.name == proxy.scheme; });
  if (client == ProxyClient::kWinHttp) {
    if (kind == std::end(kProxySchemes))
      return {std::nullopt, ProxyNotHttpUnsupported(variable, proxy.scheme)};
    if (kind->winHttpRefusal) return {std::nullopt, kind->winHttpRefusal(variable, proxy.scheme)};
  } else if (kind == std::end(kProxySchemes)) {
    return {std::nullopt, ProxySchemeUnknown(variable, proxy.scheme)};
  }

  // The host part ends at the first "/", "?" or "#". An "@" after it means
  // a user or password holds one of them unescaped: where the URL is cut
  // would take part of the password for the host or port.
  const auto end = rest.find_first_of("/?#");
  if (end != std::string_view::npos && rest.find('@', end) != std::string_view::npos)
    return {std::nullopt, ProxyUrlAtAfterHost(variable)};
  rest = rest.substr(0, end);
  // The last "@" ends the user-info: a password may hold one unescaped.
  if (auto at = rest.rfind('@'); at != std::string_view::npos) {
    const std::string_view userInfo = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    const auto colon = userInfo.find(':');
    const std::string_view user = userInfo.substr(0, colon);
    const std::string_view password = colon == std::string_view::npos ? "" : userInfo.substr(colon + 1);
    proxy.user = PercentUnescape(user).value_or(std::string(user));
    proxy.password = PercentUnescape(password).value_or(std::string(password));
  }
  // A colon after an IPv6 address's closing bracket, or the last one of a name.
  const auto bracket = rest.rfind(']');
  const auto colon = rest.rfind(':');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    proxy.host = std::string(rest.substr(0, colon));
    proxy.port = std::string(rest.substr(colon + 1));
  } else {
    proxy.host = std::string(rest);
  }
  if (proxy.host.empty() || proxy.host == "[]") return {std::nullopt, ProxyUrlWithoutHost(variable)};
  if (proxy.port.empty()) proxy.port = proxy.scheme == "https" ? "443" : kDefaultProxyPort;
  if (!IsPort(proxy.port)) return {std::nullopt, ProxyUrlInvalidPort(variable)};
  if (!IsAsciiHost(proxy.host)) return {std::nullopt, NonAsciiHost(proxy.host)};
  return {std::move(proxy), ""};
}

Route RouteTo(const std::string& scheme, const std::string& host) {
  if (!IsAsciiHost(host)) return {std::nullopt, NonAsciiHost(host)};
  const auto setting = ProxyFromEnvironment(scheme, host);
  if (!setting) return {};
  return ReadProxy(*setting, detail::kProxyClient);
}

std::string Through(const std::string& host, const std::optional<Proxy>& proxy) {
  return proxy ? fmt::format("{} through the proxy {}", host, proxy->HostPort()) : host;
}

}  // namespace sdk::http
