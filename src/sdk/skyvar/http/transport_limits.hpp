#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// The limits both platform transports (libcurl, WinHTTP) hold requests to,
// and the words their failures use, so both builds fail alike.
namespace sdk::http {

/// The bounds every request is held to, so that no request hangs forever and
/// no answer takes unbounded memory.
struct TransportLimits {
  /// To have a connection (TLS and a proxy's CONNECT included).
  std::chrono::milliseconds connect{std::chrono::seconds(30)};
  /// Longest time without a byte sent or received; a slow transfer that keeps
  /// moving is never cut.
  std::chrono::milliseconds stall{std::chrono::seconds(60)};
  /// The whole request; zero for no bound.
  std::chrono::milliseconds total{0};
  /// The largest answer body held.
  std::size_t maxBody = std::size_t{256} << 20;
};

/// The host's HTTP time-out in seconds as a bound on a whole request: zero
/// (no bound) for zero or less, at most a day, past which it means nothing
/// and milliseconds of a larger count would overflow.
std::chrono::milliseconds TotalTimeoutOf(std::int64_t seconds);

/// The reasons a request failed against its limits or found no server,
/// each naming the host (as the URL writes it: name and port).
std::string AnswerTooLarge(const std::string& host, std::size_t maxBody);
std::string Stalled(const std::string& host, std::chrono::milliseconds stall);
std::string TotalTimedOut(const std::string& host, std::chrono::milliseconds total);
std::string ConnectTimedOut(const std::string& host, std::chrono::milliseconds connect);
/// No connection to the host (refused, unreachable), without a proxy between.
std::string CannotConnect(const std::string& host);
/// The host's name did not resolve, without a proxy between; `host` may carry its port.
std::string UnknownHost(const std::string& host);

}  // namespace sdk::http
