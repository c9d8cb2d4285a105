#include "sdk/skyvar/http/proxy.hpp"

#include <cctype>
#include <cstdlib>

#include "sdk/skyvar/env.hpp"
#include "sdk/skyvar/http/transport_limits.hpp"
#include "sdk/skyvar/http/url.hpp"
#include "support/ascii.hpp"

namespace sdk::http {
namespace {

using support::Lower;

std::string FirstSet(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    auto value = skyvar::Getenv(name);
    if (!value.empty()) return value;
  }
  return "";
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

// `name`: the host without port or brackets.
bool Bypassed(const std::string& name, const std::string& noProxy) {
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
    std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (entry.empty()) continue;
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

}  // namespace

std::optional<std::string> ProxyFromEnvironment(const std::string& scheme, const std::string& host) {
  // The host without a port or IPv6 brackets.
  std::string name = host;
  if (!name.empty() && name.front() == '[') {
    name = name.substr(1, name.find(']') - 1);
  } else if (auto colon = name.rfind(':'); colon != std::string::npos) {
    name.erase(colon);
  }
  if (Bypassed(name, FirstSet({"no_proxy", "NO_PROXY"}))) return std::nullopt;
  std::string proxy =
      Lower(scheme) == "https" ? FirstSet({"https_proxy", "HTTPS_PROXY"}) : detail::LowerCaseHttpProxy();
  if (proxy.empty()) proxy = FirstSet({"all_proxy", "ALL_PROXY"});
  if (ParseProxy(proxy).host.empty()) return std::nullopt;
  return proxy;
}

std::string Proxy::HostPort() const {
  return host + ":" + port;
}

Proxy ParseProxy(const std::string& text) {
  Proxy proxy;
  std::string_view rest = text;
  if (auto sep = rest.find("://"); sep != std::string_view::npos) {
    proxy.scheme = Lower(std::string(rest.substr(0, sep)));
    rest.remove_prefix(sep + 3);
  } else {
    proxy.scheme = "http";
  }
  rest = rest.substr(0, rest.find('/'));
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
  if (proxy.port.empty()) proxy.port = proxy.scheme == "https" ? "443" : kDefaultProxyPort;
  return proxy;
}

Route RouteTo(const std::string& scheme, const std::string& host) {
  if (!IsAsciiHost(host)) return {std::nullopt, NonAsciiHost(host)};
  const auto chosen = ProxyFromEnvironment(scheme, host);
  if (!chosen) return {};
  Proxy proxy = ParseProxy(*chosen);
  if (!IsAsciiHost(proxy.host)) return {std::nullopt, NonAsciiHost(proxy.host)};
  const bool digits =
      proxy.port.size() <= 5 && proxy.port.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || std::stoul(proxy.port) == 0 || std::stoul(proxy.port) > 65535)
    return {std::nullopt, InvalidProxyPort(proxy.port)};
  return {std::move(proxy), ""};
}

}  // namespace sdk::http
