#include "sdk/skyvar/http/transport_limits.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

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

void ForgetDecodedEncoding(Header& answer) {
  std::string encoding = answer.Get("Content-Encoding");
  for (auto& c : encoding) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (encoding.empty() || encoding == "identity") return;
  answer.Del("Content-Encoding");
  answer.Del("Content-Length");
}

std::string AnswerTooLarge(const std::string& host, std::size_t maxBody) {
  return fmt::format("the answer from {} is larger than {} bytes", host, maxBody);
}

std::string TransferCut(std::uint64_t remaining) {
  // libcurl's words, which the Linux build reports as they are.
  return fmt::format("transfer closed with {} bytes remaining to read", remaining);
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

std::string UnknownHost(const std::string& host) {
  // The name alone: a port ("example.com:8443") is not part of what failed,
  // nor of an IPv6 literal ("[::1]").
  std::string name = host;
  auto colon = name.rfind(':');
  if (colon != std::string::npos && name.find(']', colon) == std::string::npos) name.erase(colon);
  return fmt::format("cannot resolve the host name {}", name);
}

}  // namespace sdk::http
