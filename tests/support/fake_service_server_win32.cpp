/*
 * Serves the fake service over plain Winsock. A listener is bound to a free loopback port, and an
 * accept thread starts one thread per connection. On each connection, Server::Read parses one
 * HTTP/1.1 request into a RecordedRequest, Answer turns it into a Response, Server::Write sends
 * it, and the socket is shut down and closed. Multipart bodies are split into parts while reading,
 * using the boundary taken from Content-Type. The destructor closes the listener to end the accept
 * loop, then joins the accept thread and every connection thread before Verify and WSACleanup.
 */
#include <fmt/format.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "tests/support/fake_service.hpp"
#include "tests/support/fake_service_route.hpp"

// The fake service's server on Windows, where the Linux build's cpp-httplib
// is not available: HTTP/1.1 over Winsock, one thread per connection, one
// request per connection (each answer says "Connection: close").
namespace testsupport {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // Casts to unsigned char first, since std::tolower on a negative char value is undefined;
  // callers use the result to compare header names in any case.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips spaces and tabs from both ends and also a trailing carriage return, so a line cut before
// "\r\n" or at a bare "\n" still yields a clean value.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool SendAll(SOCKET s, std::string_view bytes) {
  while (!bytes.empty()) {
    // Each send is capped at 1 << 20 bytes so the size fits send's int argument; a partial send
    // leaves the rest for the next turn, and an error or a zero return ends with false.
    int n = ::send(s, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)), 0);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The value of a parameter of a header value: `boundary` of
// "multipart/form-data; boundary=xyz", quotes removed.
std::string Parameter(std::string_view value, std::string_view name) {
  std::string lowered = Lower(value);
  // Searches the lowered copy so the parameter name matches in any case, but slices the original
  // value so the result keeps its case; Lower keeps the length, so the offset carries over. An
  // absent parameter yields an empty string.
  auto at = lowered.find(std::string(name) + "=");
  if (at == std::string::npos) return "";
  std::string_view rest = value.substr(at + name.size() + 1);
  // A quoted value runs to the next quote, so boundary="ab;c" gives ab;c; an unquoted value ends
  // at the next ';' and is trimmed.
  if (!rest.empty() && rest.front() == '"') return std::string(rest.substr(1, rest.find('"', 1) - 1));
  return std::string(Trim(rest.substr(0, rest.find(';'))));
}

// Walks from one delimiter ("--" plus the boundary) to the next: skips the rest of the delimiter
// line, reads header lines up to the blank line, and takes as content everything before the CRLF
// that precedes the next delimiter. It stops at the closing "--" or wherever the expected
// structure is missing, returning the parts gathered so far.
std::vector<Part> ParseMultipart(const std::string& body, const std::string& boundary) {
  std::vector<Part> parts;
  const std::string delimiter = "--" + boundary;
  std::size_t pos = body.find(delimiter);
  while (pos != std::string::npos) {
    pos += delimiter.size();
    if (body.compare(pos, 2, "--") == 0) break;  // the closing delimiter
    pos = body.find("\r\n", pos);
    if (pos == std::string::npos) break;
    pos += 2;
    std::size_t headEnd = body.find("\r\n\r\n", pos);
    if (headEnd == std::string::npos) break;
    Part part;
    std::string_view head(body.data() + pos, headEnd - pos);
    while (!head.empty()) {
      auto end = head.find("\r\n");
      auto line = head.substr(0, end);
      head = end == std::string_view::npos ? std::string_view() : head.substr(end + 2);
      auto colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string name = Lower(Trim(line.substr(0, colon)));
      auto value = Trim(line.substr(colon + 1));
      if (name == "content-disposition") {
        part.name = Parameter(value, "name");
        part.filename = Parameter(value, "filename");
      } else if (name == "content-type") {
        part.content_type = std::string(value);
      }
    }
    std::size_t contentStart = headEnd + 4;
    // Content ends only at CRLF followed by the full delimiter, so a content line that merely
    // starts with "--" is kept; embedded NULs survive because the body is a length-counted
    // std::string.
    std::size_t next = body.find("\r\n" + delimiter, contentStart);
    if (next == std::string::npos) break;
    part.content = body.substr(contentStart, next - contentStart);
    parts.push_back(std::move(part));
    // Steps past the CRLF so pos lands on the next delimiter, which the loop head then skips.
    pos = next + 2;
  }
  return parts;
}

// Reason phrase for the status line; any status not listed, such as the fake's 599, is sent with
// the generic phrase "Status".
const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

// Per-service socket state: the listening socket, the threads serving accepted connections, a
// mutex guarding that vector while the accept thread appends to it, and a stopping flag that the
// destructor sets.
struct FakeService::Server {
  SOCKET listener = INVALID_SOCKET;
  std::mutex mutex;
  std::vector<std::thread> connections;
  std::atomic<bool> stopping{false};

  // Reads one request; false when the connection ended before it was whole.
  static bool Read(SOCKET s, RecordedRequest& r) {
    std::string data;
    char buf[65536];
    std::size_t headEnd;
    // Reads until the header block's blank line arrives; if the peer closes or errors first, the
    // read fails and the connection is closed without an answer.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
      int n = ::recv(s, buf, sizeof buf, 0);
      if (n <= 0) return false;
      data.append(buf, static_cast<std::size_t>(n));
    }
    std::string_view head(data.data(), headEnd);
    auto lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    auto sp1 = requestLine.find(' ');
    // The target lies between the first and last space of the request line. For example, "GET
    // /a?b=1 HTTP/1.1" gives method GET, target /a?b=1, path /a and query b=1. A line with fewer
    // than two spaces is rejected.
    auto sp2 = requestLine.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 <= sp1) return false;
    r.method = std::string(requestLine.substr(0, sp1));
    r.target = std::string(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
    std::size_t q = r.target.find('?');
    r.path = r.target.substr(0, q);
    if (q != std::string::npos) r.query = r.target.substr(q + 1);
    std::size_t length = 0;
    std::string_view fields =
        lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
    while (!fields.empty()) {
      auto end = fields.find("\r\n");
      auto line = fields.substr(0, end);
      fields = end == std::string_view::npos ? std::string_view() : fields.substr(end + 2);
      auto colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string name(Trim(line.substr(0, colon)));
      std::string value(Trim(line.substr(colon + 1)));
      // Content-Length, matched in any case, sets how many body bytes to wait for; without it the
      // body is taken as empty. Header names are stored as sent.
      if (Lower(name) == "content-length") length = std::stoul(value);
      r.headers.emplace(std::move(name), std::move(value));
    }
    // Bytes that arrived after the blank line start the body; the loop reads until Content-Length
    // bytes are present, and resize drops anything beyond them.
    std::string body = data.substr(headEnd + 4);
    while (body.size() < length) {
      int n = ::recv(s, buf, sizeof buf, 0);
      if (n <= 0) return false;
      body.append(buf, static_cast<std::size_t>(n));
    }
    body.resize(length);
    std::string type = r.Header("Content-Type");
    // A multipart body is stored only as parts, leaving body empty; any other body is kept whole.
    if (Lower(type).starts_with("multipart/form-data"))
      r.parts = ParseMultipart(body, Parameter(type, "boundary"));
    else
      r.body = std::move(body);
    return true;
  }

  static void Write(SOCKET s, const Response& answer) {
    // A produced body is gathered first: what it announces (when it
    // announces a length) and what it sent tell a cut answer as such.
    std::string body = answer.body;
    // The producer's pieces are appended in order into one string; the callback always returns
    // true, so the producer is never told to stop.
    if (answer.producer) {
      body.clear();
      answer.producer([&body](std::string_view piece) {
        body.append(piece);
        return true;
      });
    }
    std::string out = fmt::format("HTTP/1.1 {} {}\r\n", answer.status, Reason(answer.status));
    for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
    // Content-Type is written whenever there is a body or a type was set, even if the type itself
    // is empty.
    if (!body.empty() || !answer.content_type.empty()) out += "Content-Type: " + answer.content_type + "\r\n";
    out +=
        fmt::format("Content-Length: {}\r\nConnection: close\r\n\r\n", answer.length.value_or(body.size()));
    out += body;
    // The result of the send is ignored; the caller shuts down and closes the socket either way.
    SendAll(s, out);
  }
};

// Every connection is closed after its answer, whatever is asked.
FakeService::FakeService(Connections) : server_(std::make_unique<Server>()) {
  WSADATA wsa;
  // Winsock must be started before any socket call; the destructor pairs this with WSACleanup.
  if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) throw std::runtime_error("fake service: no Winsock");
  SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) throw std::runtime_error("fake service: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then writes the chosen one back into
  // address, from which port_ is taken.
  address.sin_port = 0;
  int size = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, SOMAXCONN) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::closesocket(listener);
    throw std::runtime_error("fake service: cannot listen on 127.0.0.1");
  }
  server_->listener = listener;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] {
    for (;;) {
      // accept fails once the destructor closes the listener, which ends this loop.
      SOCKET s = ::accept(server_->listener, nullptr, nullptr);
      if (s == INVALID_SOCKET) break;
      // The lock is held while a thread is added, so the connection vector never changes under
      // another thread's hands.
      std::lock_guard lock(server_->mutex);
      server_->connections.emplace_back([this, s] {
        RecordedRequest request;
        // Answer runs only for a complete request; shutdown with SD_SEND then ends the sending
        // side before the socket is released.
        if (Server::Read(s, request)) Server::Write(s, Answer(std::move(request)));
        ::shutdown(s, SD_SEND);
        ::closesocket(s);
      });
    }
    listen_ended_ = true;
  });
}

FakeService::~FakeService() {
  server_->stopping = true;
  ::closesocket(server_->listener);
  // The accept thread is joined before the connection list is walked, so the vector no longer
  // grows during the loop below.
  thread_.join();
  for (auto& t : server_->connections) t.join();
  // Verify runs after every connection thread has finished, so each request has been answered and
  // recorded.
  Verify();
  ::WSACleanup();
}

}  // namespace testsupport
