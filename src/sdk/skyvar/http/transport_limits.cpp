#include "sdk/skyvar/http/transport_limits.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/http/url.hpp"

namespace sdk::http {
namespace {

std::string Limit(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return fmt::format("{} seconds", limit.count() / 1000);
  return fmt::format("{} milliseconds", limit.count());
}

}  // namespace

std::chrono::milliseconds TotalTimeoutOf(std::int64_t seconds) {
  constexpr std::int64_t kDay = 24 * 60 * 60;
  return std::chrono::seconds(seconds > 0 ? std::min(seconds, kDay) : 0);
}

std::chrono::milliseconds StallLimit(const TransportLimits& limits, std::chrono::milliseconds total) {
  return std::max(limits.stall, total);
}

std::string AnswerTooLarge(const std::string& host, std::size_t maxBody, int status) {
  if (status >= 200 && status <= 299)
    return fmt::format("the answer from {} is larger than {} bytes", host, maxBody);
  return fmt::format("the answer from {} with status {} is larger than {} bytes", host, status, maxBody);
}

// libcurl's words for the two cuts, which the Linux build reports as they are.
std::string TransferCut(std::uint64_t remaining) {
  return fmt::format("transfer closed with {} bytes remaining to read", remaining);
}

std::string TransferCut() {
  return "transfer closed with outstanding read data remaining";
}

std::string NoAnswer(const std::string& host) {
  return fmt::format("no valid HTTP answer from {}", host);
}

std::string DamagedAnswer(const std::string& host) {
  return fmt::format("the compressed answer from {} is damaged", host);
}

std::string UndecodableAnswer(const std::string& host, const std::string& coding) {
  return fmt::format("the answer from {} is in a content encoding the program cannot decode ({})", host,
                     coding);
}

std::string Stalled(const std::string& host, std::chrono::milliseconds stall) {
  return fmt::format("no data from {} for {}", host, Limit(stall));
}

std::string TotalTimedOut(const std::string& host, std::chrono::milliseconds total) {
  return fmt::format("no complete answer from {} within {} (the HTTP time-out)", host, Limit(total));
}

std::string ConnectTimedOut(const std::string& host, std::chrono::milliseconds connect) {
  return fmt::format("no connection to {} within {}", host, Limit(connect));
}

std::string CannotConnect(const std::string& host) {
  return fmt::format("cannot connect to {}", host);
}

namespace {

// The name alone: a port ("example.com:8443") is not part of what failed,
// nor of an IPv6 literal ("[::1]").
std::string HostName(const std::string& host) {
  std::string name = host;
  auto colon = name.rfind(':');
  if (colon != std::string::npos && name.find(']', colon) == std::string::npos) name.erase(colon);
  return name;
}

}  // namespace

std::string UnknownHost(const std::string& host) {
  return fmt::format("cannot resolve the host name {}", HostName(host));
}

bool IsAsciiHost(const std::string& host) {
  const std::string name = PercentUnescape(host).value_or(host);
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string NonAsciiHost(const std::string& host) {
  return fmt::format("cannot resolve the host name {}: write it in ASCII, as its xn-- form", HostName(host));
}

std::string CannotReachProxy(const std::string& proxy) {
  return i18n::T("cannot connect to the proxy {{.Proxy}}", {{"Proxy", proxy}});
}

std::string ProxyRefused(const std::string& proxy) {
  return i18n::T("the proxy {{.Proxy}} refused the request with status 407 (proxy authentication required)",
                 {{"Proxy", proxy}});
}

std::string ProxyRefusedTunnel(const std::string& proxy, const std::string& service, int status) {
  if (status == 0)
    return i18n::T("the proxy {{.Proxy}} refused the tunnel to {{.Service}}",
                   {{"Proxy", proxy}, {"Service", service}});
  return i18n::T("the proxy {{.Proxy}} refused the tunnel to {{.Service}} with status {{.Status}}",
                 {{"Proxy", proxy}, {"Service", service}, {"Status", std::to_string(status)}});
}

std::string ProxyNoAnswer(const std::string& proxy) {
  return i18n::T("no valid answer from the proxy {{.Proxy}}", {{"Proxy", proxy}});
}

std::string ProxySilent(const std::string& proxy, std::chrono::milliseconds limit, bool httpTimeOut) {
  const bool seconds = limit.count() % 1000 == 0;
  const support::TemplateValues values = {
      {"Proxy", proxy}, {"Count", std::to_string(seconds ? limit.count() / 1000 : limit.count())}};
  if (httpTimeOut) {
    return seconds
               ? i18n::T("no answer from the proxy {{.Proxy}} within {{.Count}} seconds (the HTTP time-out)",
                         values)
               : i18n::T(
                     "no answer from the proxy {{.Proxy}} within {{.Count}} milliseconds (the HTTP time-out)",
                     values);
  }
  return seconds ? i18n::T("no answer from the proxy {{.Proxy}} within {{.Count}} seconds", values)
                 : i18n::T("no answer from the proxy {{.Proxy}} within {{.Count}} milliseconds", values);
}

std::string NoTlsThroughProxy(const std::string& service, const std::string& proxy) {
  return i18n::T("no TLS session with {{.Service}} through the proxy {{.Proxy}}",
                 {{"Service", service}, {"Proxy", proxy}});
}

std::string NoTlsWithProxy(const std::string& proxy, const std::string& reason) {
  return i18n::T("no TLS session with the proxy {{.Proxy}}: {{.Reason}}",
                 {{"Proxy", proxy}, {"Reason", reason}});
}

bool IsHttpStatus(int status) {
  return status >= 100 && status <= 599;
}

}  // namespace sdk::http
