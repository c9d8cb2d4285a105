#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/skyvar/http/header.hpp"

// The limits both platform transports (libcurl, WinHTTP) hold requests to,
// the words their failures use and the content encodings they decode, so
// both builds behave alike.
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
  /// The largest body held of an answer that is not a success: it is only
  /// shown, cut to its first kilobyte.
  std::size_t maxErrorBody = std::size_t{1} << 20;
};

/// The host's HTTP time-out in seconds as a bound on a whole request: zero
/// (no bound) for zero or less, at most a day, past which it means nothing
/// and milliseconds of a larger count would overflow.
std::chrono::milliseconds TotalTimeoutOf(std::int64_t seconds);

/// The longest silence a request waits out: the stall limit, or the
/// whole-request bound `total` (the host's HTTP time-out) when that is set
/// and longer, so a service given more time as a whole may also take longer
/// before its first byte or between two.
std::chrono::milliseconds StallLimit(const TransportLimits& limits, std::chrono::milliseconds total);

/// The content encodings both transports decode themselves (zlib's two), as
/// the Accept-Encoding value that asks for them.
inline constexpr const char* kDecodedEncodings = "gzip, deflate";

/// The status of a proxy's refusal for want of credentials, to a CONNECT or
/// to a request passed through it.
inline constexpr int kProxyAuthenticationRequired = 407;

/// The reasons a request failed against its limits, found no server or got
/// no whole answer, each naming the host (as the URL writes it: name and
/// port). `status` is the answer's, named when it is not a success.
std::string AnswerTooLarge(const std::string& host, std::size_t maxBody, int status);
std::string Stalled(const std::string& host, std::chrono::milliseconds stall);
std::string TotalTimedOut(const std::string& host, std::chrono::milliseconds total);
std::string ConnectTimedOut(const std::string& host, std::chrono::milliseconds connect);
/// The connection ended `remaining` bytes before the length the answer declared.
std::string TransferCut(std::uint64_t remaining);
/// The answer ended before its end where no length says how much is missing:
/// inside its header section, before the last chunk, or before the end of
/// its compressed data.
std::string TransferCut();
/// The connection closed before an answer came, or what came was not HTTP.
std::string NoAnswer(const std::string& host);
/// The answer's compressed data is not of its encoding, or goes on after its end.
std::string DamagedAnswer(const std::string& host);
/// The answer names a content encoding the program does not decode.
std::string UndecodableAnswer(const std::string& host, const std::string& coding);
/// No connection to the host (refused, unreachable), without a proxy between.
std::string CannotConnect(const std::string& host);
/// The host's name did not resolve, without a proxy between; `host` may carry its port.
std::string UnknownHost(const std::string& host);
/// The host's name is not written in ASCII, as it is or percent-encoded
/// ("b%C3%BCcher.example.com"), which neither build resolves the same way:
/// none is asked to resolve it.
bool IsAsciiHost(const std::string& host);
std::string NonAsciiHost(const std::string& host);
/// No connection to the proxy, refused, unreachable or its name unresolved:
/// the failure names the proxy (`proxy`: its host and port), not the
/// service, whose host the user would otherwise look at. Translated.
std::string CannotReachProxy(const std::string& proxy);
/// The proxy answered 407: it wants credentials it was not given or did not
/// take. Translated.
std::string ProxyRefused(const std::string& proxy);
/// The proxy answered the CONNECT of the tunnel to `service` with neither a
/// success nor 407; `status` 0 for a refusal without one (a SOCKS proxy's).
/// Translated.
std::string ProxyRefusedTunnel(const std::string& proxy, const std::string& service, int status);
/// The proxy answered with bytes of no protocol it should speak, or closed
/// before it answered. Translated.
std::string ProxyNoAnswer(const std::string& proxy);
/// The proxy was silent past `limit`, the connect limit or the host's HTTP
/// time-out (`httpTimeOut`), before it let the request pass. Translated.
std::string ProxySilent(const std::string& proxy, std::chrono::milliseconds limit, bool httpTimeOut);
/// The tunnel through the proxy to `service` ended, or carried no TLS, before
/// a TLS session with the service began. Translated.
std::string NoTlsThroughProxy(const std::string& service, const std::string& proxy);
/// No TLS session with a proxy reached over TLS (an https:// proxy URL), for
/// `reason`. Translated.
std::string NoTlsWithProxy(const std::string& proxy, const std::string& reason);
/// Whether a status line's code is one HTTP defines (100 to 599): any other
/// is no valid HTTP answer.
bool IsHttpStatus(int status);

}  // namespace sdk::http
