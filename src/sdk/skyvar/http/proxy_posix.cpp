#include <arpa/inet.h>

#include <cstdlib>

#include "sdk/skyvar/http/proxy.hpp"

namespace sdk::http::detail {

const ProxyClient kProxyClient = ProxyClient::kCurl;

std::string LowerCaseHttpProxy() {
  const char* value = std::getenv("http_proxy");
  return value ? value : "";
}

std::optional<std::array<unsigned char, 16>> ParseAddress(const std::string& text, bool v6) {
  std::array<unsigned char, 16> bytes{};
  if (::inet_pton(v6 ? AF_INET6 : AF_INET, text.c_str(), bytes.data()) != 1) return std::nullopt;
  return bytes;
}

}  // namespace sdk::http::detail
