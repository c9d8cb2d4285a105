#include "sdk/skyvar/http/proxy.hpp"

#include <cctype>
#include <cstdlib>

#include "sdk/skyvar/env.hpp"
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
  if (ProxyHostPort(proxy).empty()) return std::nullopt;
  return proxy;
}

std::string ProxyHostPort(const std::string& proxy) {
  std::string hostPort = proxy;
  if (auto sep = hostPort.find("://"); sep != std::string::npos) hostPort.erase(0, sep + 3);
  if (auto slash = hostPort.find('/'); slash != std::string::npos) hostPort.erase(slash);
  if (auto at = hostPort.rfind('@'); at != std::string::npos) hostPort.erase(0, at + 1);
  return hostPort;
}

}  // namespace sdk::http
