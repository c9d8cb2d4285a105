#include "sdk/skyvar/http/curl_transport.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>

#include "sdk/skyvar/http/answer_body.hpp"
#include "sdk/skyvar/http/curl_library.hpp"
#include "sdk/skyvar/http/dump.hpp"
#include "sdk/skyvar/http/proxy.hpp"
#include "sdk/skyvar/http/url.hpp"
#include "support/ascii.hpp"

namespace sdk::http {
namespace {

using support::Trim;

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

// What a transfer's callbacks share: where the body goes and how the
// transfer is doing against its limits.
struct Transfer {
  AnswerBody* body;
  Response* answer;
  std::chrono::milliseconds stall;
  std::chrono::steady_clock::time_point lastMove = std::chrono::steady_clock::now();
  curl_off_t moved = 0;
  bool stalled = false;
  CURL* handle = nullptr;
  // Whether the answer's first body byte came, when its status was taken.
  bool started = false;
  // Why the body was refused, in the words both builds use.
  std::string failure{};
  // What the stream's writer threw: it cannot cross libcurl, so it waits here.
  std::exception_ptr sinkError{};
};

// The largest piece libcurl hands over at once for a streamed body: fewer,
// larger writes downstream (the default is 16 KiB).
constexpr long kStreamBufferSize = 512L << 10;

size_t WriteBody(char* data, size_t size, size_t count, void* userdata) {
  auto& t = *static_cast<Transfer*>(userdata);
  if (!t.started) {
    // The final answer's status: how its body is taken depends on it.
    long status = 0;
    Curl().easy_getinfo(t.handle, CURLINFO_RESPONSE_CODE, &status);
    t.answer->StatusCode = static_cast<int>(status);
    t.started = true;
  }
  try {
    t.body->Take(std::string_view(data, size * count));
  } catch (const AnswerFailure& e) {
    t.failure = e.what();
    return 0;  // ends the transfer
  } catch (...) {
    t.sinkError = std::current_exception();
    return 0;
  }
  return size * count;
}

// Called at least once a second while a transfer runs, whether bytes move or not.
int OnProgress(void* userdata, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto& t = *static_cast<Transfer*>(userdata);
  auto now = std::chrono::steady_clock::now();
  if (dlnow + ulnow != t.moved) {
    t.moved = dlnow + ulnow;
    t.lastMove = now;
    return 0;
  }
  if (now - t.lastMove < t.stall) return 0;
  t.stalled = true;
  return 1;  // aborts the transfer
}

// A value from the environment, none when unset or empty.
const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* userdata) {
  static_cast<ResponseHeadParser*>(userdata)->Line(std::string_view(data, size * count));
  return size * count;
}

std::string ProtoName(long version) {
  switch (version) {
    case CURL_HTTP_VERSION_1_0:
      return "HTTP/1.0";
    case CURL_HTTP_VERSION_2_0:
      return "HTTP/2.0";
    case CURL_HTTP_VERSION_3:
      return "HTTP/3.0";
    default:
      return "HTTP/1.1";
  }
}

// Why a request failed before the proxy let it pass, in the words both
// builds use: the proxy out of reach, refusing, speaking no protocol it
// should, or failing the TLS handshake of an https:// proxy URL. A SOCKS
// proxy given a name to look up (socks4, socks5) has it looked up here.
std::string AtProxy(CURL* h, CURLcode rc, const Proxy& proxy, const std::string& host, const char* error) {
  const std::string named = proxy.HostPort();
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return CannotReachProxy(named);
    case CURLE_COULDNT_RESOLVE_HOST:
      return UnknownHost(host);
    case CURLE_PROXY: {
      long code = CURLPX_OK;
      Curl().easy_getinfo(h, CURLINFO_PROXY_ERROR, &code);
      if (code == CURLPX_RESOLVE_HOST) return UnknownHost(host);
      // The SOCKS proxy's refusals: of the target, or of the credentials.
      const bool refused =
          (code >= CURLPX_REPLY_ADDRESS_TYPE_NOT_SUPPORTED && code <= CURLPX_REQUEST_FAILED) ||
          code == CURLPX_NO_AUTH || code == CURLPX_USER_REJECTED;
      return refused ? ProxyRefusedTunnel(named, host, 0) : ProxyNoAnswer(named);
    }
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      if (proxy.scheme == "https") return NoTlsWithProxy(named, error[0] ? error : Curl().easy_strerror(rc));
      return ProxyNoAnswer(named);
    default:
      return ProxyNoAnswer(named);
  }
}

struct EasyDeleter {
  void operator()(CURL* h) const { Curl().easy_cleanup(h); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { Curl().slist_free_all(l); }
};

}  // namespace

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { Curl().global_init(CURL_GLOBAL_DEFAULT); });
}

void ResponseHeadParser::Line(std::string_view line) {
  if (line.starts_with("HTTP/")) {
    ended_ = false;
    into_.Header = {};
    into_.Reason.clear();
    last_.clear();
    auto sp = line.find(' ');
    std::string proto(line.substr(0, sp));
    if (proto.find('.') == std::string::npos) proto += ".0";
    into_.Proto = proto;
    if (sp != std::string_view::npos) {
      auto rest = line.substr(sp + 1);
      auto sp2 = rest.find(' ');
      if (sp2 != std::string_view::npos) into_.Reason = std::string(Trim(rest.substr(sp2 + 1)));
    }
    return;
  }
  auto content = Trim(line);
  if (content.empty()) {
    if (line == "\r\n" || line == "\n") ended_ = true;
    return;
  }
  if ((line.front() == ' ' || line.front() == '\t') && !last_.empty()) {
    // A folded continuation line belongs to the field before it.
    auto values = into_.Header.Values(last_);
    values.back().append(1, ' ').append(content);
    into_.Header.Del(last_);
    for (auto& v : values) into_.Header.Add(last_, std::move(v));
    return;
  }
  auto colon = content.find(':');
  if (colon == std::string_view::npos) return;
  last_ = CanonicalHeaderKey(Trim(content.substr(0, colon)));
  into_.Header.Add(last_, std::string(Trim(content.substr(colon + 1))));
}

CurlTransport::CurlTransport(TransportLimits limits)
    : limits_(limits), totalMs_(static_cast<std::int64_t>(limits.total.count())) {}

void CurlTransport::SetTotalTimeout(std::chrono::milliseconds total) {
  totalMs_.store(static_cast<std::int64_t>(std::max<std::chrono::milliseconds::rep>(total.count(), 0)));
}

Response CurlTransport::RoundTrip(const Request& request) {
  return perform(request, nullptr);
}

Response CurlTransport::Stream(const Request& request, const BodyWriter& body) {
  return perform(request, &body);
}

std::string CurlTransport::AcceptEncoding() const {
  // Decoded here (AnswerBody), not by libcurl: both builds decode alike.
  return kDecodedEncodings;
}

Response CurlTransport::perform(const Request& request, const BodyWriter* sink) {
  std::string method = request.Method.empty() ? "GET" : request.Method;
  auto fail = [&](std::string_view reason) {
    return TransportError(fmt::format("{} \"{}\": {}", Operation(method), request.URL, reason));
  };
  if (!IsToken(method)) throw fail(fmt::format("invalid method \"{}\"", method));
  auto url = SplitURL(request.URL);
  const std::string scheme = support::Lower(url.Scheme);
  if (scheme != "http" && scheme != "https")
    throw fail(fmt::format("unsupported protocol scheme \"{}\"", url.Scheme));

  const std::string host = url.Host();
  const Route route = RouteTo(scheme, host);
  if (!route.refusal.empty()) throw fail(route.refusal);
  const std::optional<Proxy>& proxy = route.proxy;
  // How failures name the service once a request has passed the proxy.
  const std::string where = Through(host, proxy);

  GlobalInit();
  std::unique_ptr<CURL, EasyDeleter> easy(Curl().easy_init());
  if (!easy) throw fail("cannot create a connection handle");
  CURL* h = easy.get();

  // Fields libcurl would add on its own are switched off, so what goes out is
  // what the trace shows.
  std::unique_ptr<curl_slist, ListDeleter> fields;
  auto append = [&](const std::string& line) {
    curl_slist* head = Curl().slist_append(fields.get(), line.c_str());
    if (!head) throw fail("out of memory");
    (void)fields.release();
    fields.reset(head);
  };
  append("Expect:");
  if (!request.Header.Has("Accept")) append("Accept:");
  bool sendsBody = SendsBody(request);
  if (sendsBody && !request.Header.Has("Content-Type")) append("Content-Type:");
  for (const auto& [name, values] : request.Header) {
    if (!IsToken(name)) throw fail(fmt::format("invalid header field name \"{}\"", name));
    if (name == "Content-Length" || name == "Host") continue;
    for (const auto& value : values) {
      if (!IsFieldValue(value)) throw fail(fmt::format("invalid header field value for \"{}\"", name));
      append(value.empty() ? name + ";" : name + ": " + value);
    }
  }

  Response response;
  ResponseHeadParser head(response);
  AnswerBody body(request, response, sink, limits_, where);
  const std::int64_t totalMs = totalMs_.load();
  Transfer transfer{&body, &response, StallLimit(limits_, std::chrono::milliseconds(totalMs))};
  transfer.handle = h;
  char error[CURL_ERROR_SIZE] = {0};
  Curl().easy_setopt(h, CURLOPT_URL, request.URL.c_str());
  Curl().easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
  Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  Curl().easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  Curl().easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  Curl().easy_setopt(h, CURLOPT_HTTPHEADER, fields.get());
  Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
  Curl().easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  Curl().easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
  Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
  if (totalMs > 0) Curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(totalMs));
  if (sink) Curl().easy_setopt(h, CURLOPT_BUFFERSIZE, kStreamBufferSize);
  // The proxy chosen as the Windows build chooses it, and only that one:
  // libcurl's own choice from the environment could differ. Its credentials
  // go apart from its URL, so none of libcurl's messages can show them.
  const std::string proxyURL = proxy ? proxy->scheme + "://" + proxy->HostPort() : "";
  Curl().easy_setopt(h, CURLOPT_PROXY, proxyURL.c_str());
  Curl().easy_setopt(h, CURLOPT_NOPROXY, "");
  if (proxy && proxy->HasCredentials()) {
    Curl().easy_setopt(h, CURLOPT_PROXYUSERNAME, proxy->user.c_str());
    Curl().easy_setopt(h, CURLOPT_PROXYPASSWORD, proxy->password.c_str());
    Curl().easy_setopt(h, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
  }
  // The OpenSSL convention for choosing other trusted certificates, for the
  // service and for a proxy reached over TLS alike.
  if (const char* file = Setting("SSL_CERT_FILE")) {
    Curl().easy_setopt(h, CURLOPT_CAINFO, file);
    Curl().easy_setopt(h, CURLOPT_PROXY_CAINFO, file);
  }
  if (const char* dir = Setting("SSL_CERT_DIR")) {
    Curl().easy_setopt(h, CURLOPT_CAPATH, dir);
    Curl().easy_setopt(h, CURLOPT_PROXY_CAPATH, dir);
  }
  Curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, WriteHeader);
  Curl().easy_setopt(h, CURLOPT_HEADERDATA, &head);
  if (method == "HEAD") {
    Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (method != "GET" || sendsBody) {
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (sendsBody && method != "HEAD") {
    Curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    Curl().easy_setopt(h, CURLOPT_POSTFIELDS, request.Body.data());
  }

  CURLcode rc = Curl().easy_perform(h);
  if (transfer.sinkError) std::rethrow_exception(transfer.sinkError);
  if (!transfer.failure.empty()) throw fail(transfer.failure);
  if (rc != CURLE_OK) {
    curl_off_t pretransfer = 0;
    Curl().easy_getinfo(h, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    // Past the connection: the proxy's part and the TLS handshake are done.
    const bool connected = pretransfer > 0;
    long connectStatus = 0;
    if (proxy) Curl().easy_getinfo(h, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    const bool tunnelOpen = connectStatus >= 200 && connectStatus <= 299;
    if (connectStatus == kProxyAuthenticationRequired) throw fail(ProxyRefused(proxy->HostPort()));
    if (connectStatus != 0 && !tunnelOpen)
      throw fail(ProxyRefusedTunnel(proxy->HostPort(), host, connectStatus));
    // Until the proxy has let the request pass (answered its CONNECT, ended
    // its SOCKS handshake, taken a plain request), a failure is the proxy's.
    const bool atProxy = proxy && !connected && !tunnelOpen;
    if (transfer.stalled || rc == CURLE_OPERATION_TIMEDOUT) {
      // A silence as long as the whole-request bound has used that bound up.
      // Before the connection, the connect limit or the whole-request bound,
      // the smaller, applied; after, only the latter is left to pass.
      // libcurl's timers may fire a little before our own clock says the
      // bound has passed, so the clock does not decide.
      const bool whole = totalMs > 0 && (transfer.stalled ? transfer.stall.count() >= totalMs
                                                          : connected || totalMs <= limits_.connect.count());
      const auto limit = whole              ? std::chrono::milliseconds(totalMs)
                         : transfer.stalled ? transfer.stall
                                            : limits_.connect;
      if (atProxy) throw fail(ProxySilent(proxy->HostPort(), limit, whole));
      if (whole) throw fail(TotalTimedOut(where, limit));
      throw fail(transfer.stalled ? Stalled(where, limit) : ConnectTimedOut(where, limit));
    }
    if (atProxy) throw fail(AtProxy(h, rc, *proxy, host, error));
    if (tunnelOpen && !connected && rc == CURLE_SSL_CONNECT_ERROR)
      throw fail(NoTlsThroughProxy(host, proxy->HostPort()));
    // No server, an unknown name and no answer, in the words the Windows
    // build uses too.
    if (rc == CURLE_COULDNT_RESOLVE_HOST) throw fail(UnknownHost(host));
    if (rc == CURLE_COULDNT_CONNECT) throw fail(CannotConnect(host));
    // Bytes without a status line are "HTTP/0.9" to libcurl, which it refuses
    // under the code of a protocol it does not speak.
    if (rc == CURLE_GOT_NOTHING || rc == CURLE_WEIRD_SERVER_REPLY || rc == CURLE_UNSUPPORTED_PROTOCOL)
      throw fail(NoAnswer(where));
    throw fail(error[0] ? error : Curl().easy_strerror(rc));
  }
  // libcurl takes a connection that ends inside the header section for the
  // end of a header without a body.
  if (!head.Ended()) throw fail(TransferCut());
  long status = 0;
  Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  long version = 0;
  Curl().easy_getinfo(h, CURLINFO_HTTP_VERSION, &version);
  response.StatusCode = static_cast<int>(status);
  response.Proto = ProtoName(version);
  if (!IsHttpStatus(response.StatusCode)) throw fail(NoAnswer(where));
  if (proxy && response.StatusCode == kProxyAuthenticationRequired)
    throw fail(ProxyRefused(proxy->HostPort()));
  try {
    body.Finish();
  } catch (const AnswerFailure& e) {
    throw fail(e.what());
  }
  return response;
}

namespace {
const std::shared_ptr<CurlTransport>& DefaultCurlTransport() {
  static const auto transport = std::make_shared<CurlTransport>();
  return transport;
}
}  // namespace

std::shared_ptr<RoundTripper> DefaultTransport() {
  return DefaultCurlTransport();
}

void SetDefaultTimeout(std::int64_t seconds) {
  DefaultCurlTransport()->SetTotalTimeout(TotalTimeoutOf(seconds));
}

}  // namespace sdk::http
