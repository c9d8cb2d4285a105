#include <windows.h>
// After windows.h, which it needs.
#include <fmt/format.h>
#include <winhttp.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sdk/skyvar/http/answer_body.hpp"
#include "sdk/skyvar/http/curl_transport.hpp"
#include "sdk/skyvar/http/dump.hpp"
#include "sdk/skyvar/http/proxy.hpp"
#include "sdk/skyvar/http/url.hpp"
#include "sdk/skyvar/http/winhttp_transport.hpp"
#include "support/ascii.hpp"
#include "support/wide_win32.hpp"

namespace sdk::http {
namespace {

using support::win32::Narrow;
using support::win32::Widen;

using support::Trim;

using support::Lower;

bool IsToken(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// A line break in a header value would smuggle in a header or a request of its own.
bool IsFieldValue(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) == s.npos;
}

// "POST" -> "Post", the way failures name the operation.
std::string Operation(std::string_view method) {
  std::string op(method);
  for (size_t i = 1; i < op.size(); ++i)
    op[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(op[i])));
  return op;
}

// WinHTTP names a wait past its limit ERROR_WINHTTP_TIMEOUT; some
// implementations (Wine's) pass on the socket's WSAETIMEDOUT for a receive
// that stalls. Both are the time-out.
bool IsTimeOut(DWORD error) {
  return error == ERROR_WINHTTP_TIMEOUT || error == WSAETIMEDOUT;
}

std::string ErrorText(DWORD error) {
  if (IsTimeOut(error)) return "the operation timed out";
  switch (error) {
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return "cannot connect to the server";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return "the server name could not be resolved";
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return "the connection was reset or ended";
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
      return "the server's certificate could not be verified";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      return "the server sent an invalid answer";
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
      return "the TLS handshake failed";
    case ERROR_WINHTTP_INVALID_URL:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
      return "the URL is invalid";
    default:
      break;
  }
  wchar_t* text = nullptr;
  DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                             ::GetModuleHandleW(L"winhttp.dll"), error, 0, reinterpret_cast<LPWSTR>(&text), 0,
                             nullptr);
  std::string message = n ? std::string(Trim(Narrow(std::wstring_view(text, n)))) : "";
  if (text) ::LocalFree(text);
  return message.empty() ? fmt::format("the request failed with WinHTTP error {}", error) : message;
}

struct InternetCloser {
  void operator()(HINTERNET h) const { ::WinHttpCloseHandle(h); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

// The largest piece of a streamed body read at once.
constexpr DWORD kStreamPiece = 512u << 10;

// A limit as WinHTTP takes it: at least a millisecond, since 0 reads as no limit.
int Milliseconds(std::chrono::milliseconds limit) {
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(limit.count(), 1, INT_MAX));
}

// Where a request stands against its time limits.
class Deadline {
 public:
  Deadline(const TransportLimits& limits, std::chrono::milliseconds total)
      : limits_(limits),
        total_(total),
        stall_(StallLimit(limits, total)),
        started_(std::chrono::steady_clock::now()) {}

  // The whole-request bound has passed.
  bool Passed() const { return total_.count() > 0 && std::chrono::steady_clock::now() - started_ >= total_; }
  // A time-out of the last wait set (to connect, or for a byte) is the whole-request bound's.
  bool BoundsTheWait(bool connecting) const { return connecting ? connectShortened_ : stallShortened_; }
  // `limit`, or less when less is left of the whole-request bound.
  std::chrono::milliseconds Within(std::chrono::milliseconds limit) const {
    if (total_.count() <= 0) return limit;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        total_ - (std::chrono::steady_clock::now() - started_));
    return std::min(limit, left);
  }
  // Sets the next waits on `h`: to connect, and without a byte either way.
  // While `connecting` through a proxy's tunnel (the send: connecting, the
  // proxy's answer to the CONNECT, the TLS handshake), a wait for a byte is
  // held to the connect limit, as libcurl holds it.
  void Apply(HINTERNET h, bool connecting = false) const {
    const auto connectWait = Within(limits_.connect);
    const auto stallWait = connecting ? connectWait : Within(stall_);
    // A wait shortened to what is left of the whole-request bound ends at
    // that bound: its time-out is the bound's, however WinHTTP's timer and
    // our clock differ by a few milliseconds.
    connectShortened_ = connectWait < limits_.connect;
    stallShortened_ = !connecting && stallWait < stall_;
    int connect = Milliseconds(connectWait);
    int stall = Milliseconds(stallWait);
    ::WinHttpSetTimeouts(h, connect, connect, stall, stall);
    DWORD response = static_cast<DWORD>(stall);
    ::WinHttpSetOption(h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &response, sizeof response);
  }
  std::chrono::milliseconds total() const { return total_; }
  // The longest silence waited out (StallLimit).
  std::chrono::milliseconds stall() const { return stall_; }

 private:
  const TransportLimits& limits_;
  std::chrono::milliseconds total_;
  std::chrono::milliseconds stall_;
  std::chrono::steady_clock::time_point started_;
  mutable bool connectShortened_ = false;
  mutable bool stallShortened_ = false;
};

// Whether the request's connection carries a TLS session with the service.
bool HasServerCertificate(HINTERNET request) {
  WINHTTP_CERTIFICATE_INFO info{};
  DWORD size = sizeof info;
  if (!::WinHttpQueryOption(request, WINHTTP_OPTION_SECURITY_CERTIFICATE_STRUCT, &info, &size)) return false;
  for (LPWSTR text : {info.lpszSubjectInfo, info.lpszIssuerInfo, info.lpszProtocolName,
                      info.lpszSignatureAlgName, info.lpszEncryptionAlgName})
    if (text) ::LocalFree(text);
  return true;
}

std::wstring QueryText(HINTERNET request, DWORD what) {
  DWORD size = 0;
  ::WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                        WINHTTP_NO_HEADER_INDEX);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (!::WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
    return {};
  text.resize(size / sizeof(wchar_t));
  return text;
}

}  // namespace

std::wstring WinHttpProxyName(const Proxy& proxy) {
  // "[::1]:3128": an IPv6 address keeps its brackets, so the port cannot be
  // taken for a part of it.
  return Widen(proxy.HostPort());
}

WinHttpTransport::WinHttpTransport(TransportLimits limits)
    : limits_(limits), totalMs_(static_cast<std::int64_t>(limits.total.count())) {}

void WinHttpTransport::SetTotalTimeout(std::chrono::milliseconds total) {
  totalMs_.store(static_cast<std::int64_t>(std::max<std::chrono::milliseconds::rep>(total.count(), 0)));
}

Response WinHttpTransport::RoundTrip(const Request& request) {
  return perform(request, nullptr);
}

Response WinHttpTransport::Stream(const Request& request, const BodyWriter& body) {
  return perform(request, &body);
}

std::string WinHttpTransport::AcceptEncoding() const {
  // Decoded here (AnswerBody), not by WinHTTP, which does so only on some
  // systems: every Windows gets the same answers, and Linux too.
  return kDecodedEncodings;
}

Response WinHttpTransport::perform(const Request& request, const BodyWriter* sink) {
  std::string method = request.Method.empty() ? "GET" : request.Method;
  auto fail = [&](std::string_view reason) {
    return TransportError(fmt::format("{} \"{}\": {}", Operation(method), request.URL, reason));
  };
  const Deadline deadline(limits_, std::chrono::milliseconds(totalMs_.load()));
  std::string hostName;  // the URL's host and port
  std::string where;     // the host as failures name it, with the proxy it went through
  std::optional<Proxy> proxy;
  bool tunnel = false;  // an HTTPS request through the proxy's CONNECT
  // A failed call: a wait past a limit is named with that limit; a send
  // that times out has found no connection (the request's bytes are few and
  // go out at once). No server, an unknown name and a proxy out of reach
  // are told in the Linux build's words: through a proxy the one connection
  // made, and the one name looked up, are the proxy's. So is any failure of
  // the send through a proxy: WinHTTP tells nothing of how far the CONNECT
  // came, and a tunnel refused (Wine) or ended early fails the TLS handshake.
  auto failLast = [&](bool sending = false) {
    DWORD error = ::GetLastError();
    const bool atProxy = proxy && sending;
    if (IsTimeOut(error)) {
      const bool whole = deadline.Passed() || deadline.BoundsTheWait(sending);
      if (atProxy)
        return fail(ProxySilent(proxy->HostPort(), whole ? deadline.total() : limits_.connect, whole));
      if (whole) return fail(TotalTimedOut(where, deadline.total()));
      return fail(sending ? ConnectTimedOut(where, limits_.connect) : Stalled(where, deadline.stall()));
    }
    if (error == ERROR_WINHTTP_CANNOT_CONNECT || error == ERROR_WINHTTP_NAME_NOT_RESOLVED) {
      if (proxy) return fail(CannotReachProxy(proxy->HostPort()));
      return fail(error == ERROR_WINHTTP_CANNOT_CONNECT ? CannotConnect(hostName) : UnknownHost(hostName));
    }
    if (atProxy && error == ERROR_WINHTTP_INVALID_SERVER_RESPONSE)
      return fail(ProxyNoAnswer(proxy->HostPort()));
    if (atProxy && tunnel &&
        (error == ERROR_WINHTTP_SECURE_CHANNEL_ERROR || error == ERROR_WINHTTP_CONNECTION_ERROR))
      return fail(NoTlsThroughProxy(hostName, proxy->HostPort()));
    return fail(ErrorText(error));
  };
  if (!IsToken(method)) throw fail(fmt::format("invalid method \"{}\"", method));
  auto url = SplitURL(request.URL);
  std::string scheme = Lower(url.Scheme);
  if (scheme != "http" && scheme != "https")
    throw fail(fmt::format("unsupported protocol scheme \"{}\"", url.Scheme));

  std::wstring fields;
  for (const auto& [name, values] : request.Header) {
    if (!IsToken(name)) throw fail(fmt::format("invalid header field name \"{}\"", name));
    if (name == "Content-Length" || name == "Host") continue;
    for (const auto& value : values) {
      if (!IsFieldValue(value)) throw fail(fmt::format("invalid header field value for \"{}\"", name));
      fields += Widen(name + ": " + value) + L"\r\n";
    }
  }

  // Host and port as written, without user-info.
  std::string hostPort = url.Host();
  hostName = hostPort;
  std::string host = hostPort;
  INTERNET_PORT port = scheme == "https" ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  std::string::size_type portSep =
      !host.empty() && host.front() == '[' ? host.find(':', host.find(']')) : host.rfind(':');
  if (portSep != std::string::npos) {
    std::string digits = host.substr(portSep + 1);
    host.erase(portSep);
    if (!digits.empty()) {
      unsigned long value = 0;
      for (char c : digits) {
        if (c < '0' || c > '9' || (value = value * 10 + static_cast<unsigned long>(c - '0')) > 65535)
          throw fail(fmt::format("invalid port \"{}\"", digits));
      }
      port = static_cast<INTERNET_PORT>(value);
    }
  }
  if (host.empty()) throw fail("no host in the URL");
  Route route = RouteTo(scheme, hostPort);
  if (!route.refusal.empty()) throw fail(route.refusal);
  proxy = std::move(route.proxy);
  where = Through(hostName, proxy);
  tunnel = proxy && scheme == "https";

  // No user agent of WinHTTP's own: what goes out is what the trace shows.
  Internet session(::WinHttpOpen(
      nullptr, proxy ? WINHTTP_ACCESS_TYPE_NAMED_PROXY : WINHTTP_ACCESS_TYPE_NO_PROXY,
      proxy ? WinHttpProxyName(*proxy).c_str() : WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) throw failLast();
  DWORD protocols = WINHTTP_PROTOCOL_FLAG_HTTP2;
  // Older systems lack HTTP/2 and keep to HTTP/1.1.
  ::WinHttpSetOption(session.get(), WINHTTP_OPTION_ENABLE_HTTP_PROTOCOL, &protocols, sizeof protocols);
  deadline.Apply(session.get());

  Internet connection(::WinHttpConnect(session.get(), Widen(host).c_str(), port, 0));
  if (!connection) throw failLast();
  DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY;
  if (scheme == "https") flags |= WINHTTP_FLAG_SECURE;
  Internet handle(::WinHttpOpenRequest(connection.get(), Widen(method).c_str(),
                                       Widen(url.RequestURI()).c_str(), nullptr, WINHTTP_NO_REFERER,
                                       WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
  if (!handle) throw failLast();
  HINTERNET h = handle.get();
  DWORD redirects = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  ::WinHttpSetOption(h, WINHTTP_OPTION_REDIRECT_POLICY, &redirects, sizeof redirects);
  // Cookies and credentials of the user's session stay out of it. The
  // proxy's own credentials, from its URL, go to the proxy alone as Basic
  // credentials, as libcurl sends them: WinHTTP takes them only while it
  // handles authentication, and never logs on with the session's.
  DWORD off = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS;
  if (proxy && proxy->HasCredentials()) {
    DWORD never = WINHTTP_AUTOLOGON_SECURITY_LEVEL_HIGH;
    ::WinHttpSetOption(h, WINHTTP_OPTION_AUTOLOGON_POLICY, &never, sizeof never);
    if (!::WinHttpSetCredentials(h, WINHTTP_AUTH_TARGET_PROXY, WINHTTP_AUTH_SCHEME_BASIC,
                                 Widen(proxy->user).c_str(), Widen(proxy->password).c_str(), nullptr))
      throw failLast();
  } else {
    off |= WINHTTP_DISABLE_AUTHENTICATION;
  }
  ::WinHttpSetOption(h, WINHTTP_OPTION_DISABLE_FEATURE, &off, sizeof off);

  // Each wait below gets what is left of the whole-request bound, at most.
  auto before = [&](bool connecting = false) {
    if (deadline.Passed()) throw fail(TotalTimedOut(where, deadline.total()));
    deadline.Apply(h, connecting);
  };

  bool sendsBody = SendsBody(request) && method != "HEAD";
  DWORD length = sendsBody ? static_cast<DWORD>(request.Body.size()) : 0;
  if (sendsBody && request.Body.size() > 0xffffffffu) throw fail("request body too large");
  // Wine's WinHTTP also waits for the answer within the send, with the wait
  // set here: only a tunnel's send has its waits shortened.
  before(tunnel);
  if (!::WinHttpSendRequest(
          h, fields.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : fields.c_str(),
          fields.empty() ? 0 : static_cast<DWORD>(-1),
          sendsBody && length ? const_cast<char*>(request.Body.data()) : WINHTTP_NO_REQUEST_DATA, length,
          length, 0))
    throw failLast(true);
  before();
  if (!::WinHttpReceiveResponse(h, nullptr)) {
    if (::GetLastError() == ERROR_WINHTTP_INVALID_SERVER_RESPONSE) throw fail(NoAnswer(where));
    throw failLast();
  }

  Response response;
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!::WinHttpQueryHeaders(h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
    throw failLast();
  response.StatusCode = static_cast<int>(status);
  // WinHTTP takes a first line with two blanks for a status line, whatever
  // its code: "SSH-2.0-OpenSSH_9.6 not a proxy" has the code 0.
  if (!IsHttpStatus(response.StatusCode)) throw fail(NoAnswer(where));
  // A 407 is the proxy's, to the request or to the CONNECT of its tunnel.
  if (proxy && response.StatusCode == kProxyAuthenticationRequired)
    throw fail(ProxyRefused(proxy->HostPort()));
  // Windows returns the proxy's refusal of a CONNECT as the answer: an
  // answer to an HTTPS request that came without the service's certificate
  // came from the proxy.
  if (tunnel && (response.StatusCode < 200 || response.StatusCode > 299) && !HasServerCertificate(h))
    throw fail(ProxyRefusedTunnel(proxy->HostPort(), hostName, response.StatusCode));
  DWORD used = 0;
  size = sizeof used;
  bool http2 = ::WinHttpQueryOption(h, WINHTTP_OPTION_HTTP_PROTOCOL_USED, &used, &size) &&
               (used & WINHTTP_PROTOCOL_FLAG_HTTP2) != 0;
  if (http2) {
    response.Proto = "HTTP/2.0";
  } else {
    std::string version = Narrow(QueryText(h, WINHTTP_QUERY_VERSION));
    if (!version.empty()) response.Proto = version;
    response.Reason = std::string(Trim(Narrow(QueryText(h, WINHTTP_QUERY_STATUS_TEXT))));
  }
  // The header lines after the status line, names in canonical form.
  std::string head = Narrow(QueryText(h, WINHTTP_QUERY_RAW_HEADERS_CRLF));
  std::string_view lines = head;
  std::string last;
  for (bool first = true; !lines.empty(); first = false) {
    auto end = lines.find("\r\n");
    std::string_view line = lines.substr(0, end);
    lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 2);
    if (first) continue;
    auto content = Trim(line);
    if (content.empty()) continue;
    if ((line.front() == ' ' || line.front() == '\t') && !last.empty()) {
      // A folded continuation line belongs to the field before it.
      auto values = response.Header.Values(last);
      values.back().append(1, ' ').append(content);
      response.Header.Del(last);
      for (auto& v : values) response.Header.Add(last, std::move(v));
      continue;
    }
    auto colon = content.find(':');
    if (colon == std::string_view::npos) continue;
    last = CanonicalHeaderKey(Trim(content.substr(0, colon)));
    response.Header.Add(last, std::string(Trim(content.substr(colon + 1))));
  }

  if (method == "HEAD") return response;
  // The length the answer declares, of the bytes on the wire.
  std::optional<std::uint64_t> declared;
  if (response.Header.Has("Content-Length")) {
    std::string length(Trim(Narrow(QueryText(h, WINHTTP_QUERY_CONTENT_LENGTH))));
    std::uint64_t n = 0;
    bool digits = !length.empty();
    for (char c : length) {
      if (c < '0' || c > '9' || n > (UINT64_MAX - 9) / 10) {
        digits = false;
        break;
      }
      n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (digits) declared = n;
  }
  AnswerBody body(request, response, sink, limits_, where);
  std::uint64_t received = 0;
  // A connection that ends inside the body is a cut transfer, in the Linux
  // build's words; any other failure to read is named as WinHTTP names it.
  auto failRead = [&] {
    if (::GetLastError() != ERROR_WINHTTP_CONNECTION_ERROR) return failLast();
    return fail(declared && received < *declared ? TransferCut(*declared - received) : TransferCut());
  };
  std::string piece;
  try {
    for (;;) {
      before();
      DWORD available = 0;
      if (!::WinHttpQueryDataAvailable(h, &available)) throw failRead();
      if (available == 0) break;
      piece.resize(std::max<std::size_t>(piece.size(), std::min<DWORD>(available, kStreamPiece)));
      DWORD read = 0;
      if (!::WinHttpReadData(h, piece.data(),
                             static_cast<DWORD>(std::min<std::size_t>(available, piece.size())), &read))
        throw failRead();
      if (read == 0) break;
      received += read;
      body.Take(std::string_view(piece.data(), read));
    }
    // The connection may end before the answer does: what arrived was passed
    // on, and the request fails as the Linux build's does.
    if (declared && received < *declared) throw fail(TransferCut(*declared - received));
    body.Finish();
  } catch (const AnswerFailure& e) {
    throw fail(e.what());
  }
  return response;
}

namespace {
const std::shared_ptr<WinHttpTransport>& DefaultWinHttpTransport() {
  static const auto transport = std::make_shared<WinHttpTransport>();
  return transport;
}
}  // namespace

std::shared_ptr<RoundTripper> DefaultTransport() {
  return DefaultWinHttpTransport();
}

void SetDefaultTimeout(std::int64_t seconds) {
  DefaultWinHttpTransport()->SetTotalTimeout(TotalTimeoutOf(seconds));
}

}  // namespace sdk::http
