#include <winsock2.h>
// After winsock2.h, which it needs.
#include <windows.h>
#include <ws2tcpip.h>

#include <cwchar>
#include <memory>

#include "sdk/skyvar/http/proxy.hpp"
#include "support/wide_win32.hpp"

namespace sdk::http::detail {

const ProxyClient kProxyClient = ProxyClient::kWinHttp;

// Windows finds a variable by its name in any case, yet its block keeps each
// name as it was set: this reads the one spelt exactly so.
std::string LowerCaseHttpProxy() {
  constexpr std::wstring_view name = L"http_proxy";
  std::unique_ptr<wchar_t, decltype(&::FreeEnvironmentStringsW)> block(::GetEnvironmentStringsW(),
                                                                       &::FreeEnvironmentStringsW);
  if (!block) return "";
  for (const wchar_t* entry = block.get(); *entry; entry += std::wcslen(entry) + 1) {
    std::wstring_view text(entry);
    if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == L'=')
      return support::win32::Narrow(text.substr(name.size() + 1));
  }
  return "";
}

std::optional<std::array<unsigned char, 16>> ParseAddress(const std::string& text, bool v6) {
  std::array<unsigned char, 16> bytes{};
  if (::inet_pton(v6 ? AF_INET6 : AF_INET, text.c_str(), bytes.data()) != 1) return std::nullopt;
  return bytes;
}

}  // namespace sdk::http::detail
