#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "support/ascii.hpp"
#include "tests/support/fake_proxy.hpp"
#include "tests/support/iam_service.hpp"

namespace testsupport {
namespace {

// A connection to the port on 127.0.0.1; -1 when nothing listens there.
int ConnectLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// Passes bytes on until `from` ends, then ends what `to` is sent.
void Pump(int from, int to) {
  char buffer[16384];
  for (;;) {
    auto n = ::recv(from, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    if (::send(to, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n) break;
  }
  ::shutdown(to, SHUT_WR);
}

// Both ways between the client and `upstream` until both have ended.
void Relay(RawConnection& client, int upstream) {
  const int downstream = static_cast<int>(client.socket());
  std::thread back([&] { Pump(upstream, downstream); });
  Pump(downstream, upstream);
  back.join();
  ::close(upstream);
}

// The port of "name:port" (IPv6 in brackets), or `otherwise` without one.
int PortOf(std::string_view authority, int otherwise) {
  const auto colon = authority.rfind(':');
  if (colon == std::string_view::npos || authority.find(']', colon) != std::string_view::npos)
    return otherwise;
  return std::stoi(std::string(authority.substr(colon + 1)));
}

constexpr char kSocks5 = 0x05;
constexpr char kTlsHandshake = 0x16;

}  // namespace

FakeProxy::FakeProxy(std::string credentials, Manner manner)
    : credentials_(std::move(credentials)),
      manner_(manner),
      server_([this](RawConnection& c) { Serve(c); }) {}

FakeProxy::~FakeProxy() {
  // Ends the silent answers before the server waits for its connections.
  stopping_ = true;
}

std::string FakeProxy::Basic(const std::string& credentials) {
  return "Basic " + Base64Encode(credentials);
}

std::vector<FakeProxy::Received> FakeProxy::Requests() const {
  std::lock_guard lock(mu_);
  return received_;
}

void FakeProxy::Record(Received request) {
  std::lock_guard lock(mu_);
  received_.push_back(std::move(request));
}

void FakeProxy::Serve(RawConnection& client) {
  // A SOCKS5 client speaks first with its version; an HTTP one with a method.
  const std::string first = client.Read(1);
  if (first.empty()) return;
  if (first[0] == kSocks5) return ServeSocks5(client);
  // A TLS handshake (a client that takes it for a proxy reached over TLS)
  // ends the connection unanswered.
  if (first[0] == kTlsHandshake) return Record({"", "TLS", ""});
  ServeHttp(client, first + client.ReadHead());
}

void FakeProxy::ServeHttp(RawConnection& client, const std::string& head) {
  const auto lineEnd = head.find("\r\n");
  const std::string line = head.substr(0, lineEnd);
  const auto sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (lineEnd == std::string::npos || sp1 == std::string::npos || sp2 == sp1) {
    Record({"", head.substr(0, 64), ""});
    return;
  }
  Received request{line.substr(0, sp1), line.substr(sp1 + 1, sp2 - sp1 - 1), ""};
  const std::string version = line.substr(sp2 + 1);

  // The fields after the request line; the proxy's own stay with the proxy.
  std::string host, passed;
  std::string_view rest = std::string_view(head).substr(lineEnd + 2);
  for (auto end = rest.find("\r\n"); end != std::string_view::npos && end > 0; end = rest.find("\r\n")) {
    const std::string field(rest.substr(0, end));
    rest.remove_prefix(end + 2);
    const auto colon = field.find(':');
    const std::string name = support::Lower(field.substr(0, colon));
    std::string value = colon == std::string::npos ? "" : field.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    if (name == "proxy-authorization") {
      request.authorization = value;
    } else if (name != "proxy-connection" && name != "connection") {
      if (name == "host") host = value;
      passed += field + "\r\n";
    }
  }
  Record(request);
  const bool tunnel = request.method == "CONNECT";
  switch (manner_) {
    case Manner::kRelays:
      break;
    case Manner::kStaysSilent:
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    case Manner::kRefusesTunnels:
      if (!tunnel) break;
      client.Send("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    case Manner::kSpeaksSsh:
      client.Send("SSH-2.0-OpenSSH_9.6 not a proxy\r\n");
      return;
  }
  if (!credentials_.empty() && request.authorization != Basic(credentials_)) {
    client.Send(
        "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"skyvar\"\r\n"
        "Content-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }

  // A plain request names its target whole ("http://name:port/path") or, as
  // some clients send it, by its path and Host field.
  std::string path = request.target;
  if (!tunnel) {
    if (auto scheme = path.find("://"); scheme != std::string::npos) {
      const auto slash = path.find('/', scheme + 3);
      path = slash == std::string::npos ? "/" : path.substr(slash);
    }
  }
  const int upstream = ConnectLoopback(PortOf(tunnel ? request.target : host, 80));
  if (upstream < 0) {
    client.Send("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  if (tunnel) {
    client.Send("HTTP/1.1 200 Connection established\r\n\r\n");
  } else {
    // One request a connection: the service's end of the answer ends the relay.
    const std::string forwarded =
        request.method + " " + path + " " + version + "\r\n" + passed + "Connection: close\r\n\r\n";
    (void)::send(upstream, forwarded.data(), forwarded.size(), MSG_NOSIGNAL);
  }
  Relay(client, upstream);
}

// SOCKS5 (RFC 1928), with RFC 1929's user and password when the proxy wants
// credentials; the CONNECT command alone.
void FakeProxy::ServeSocks5(RawConnection& client) {
  // A length byte, then that many bytes.
  auto counted = [&] {
    const std::string length = client.Read(1);
    return length.empty() ? "" : client.Read(static_cast<unsigned char>(length[0]));
  };
  const std::string methods = counted();
  const char wanted = credentials_.empty() ? 0x00 : 0x02;
  if (methods.find(wanted) == std::string::npos) {
    Record({"SOCKS5", "", ""});
    client.Send("\x05\xff");
    return;
  }
  client.Send(std::string{kSocks5, wanted});
  std::string authorization;
  if (wanted == 0x02) {
    const std::string version = client.Read(1);
    const std::string user = counted();
    const std::string password = counted();
    authorization = user + ":" + password;
    const bool taken = version == "\x01" && authorization == credentials_;
    client.Send(taken ? std::string("\x01\x00", 2) : std::string("\x01\x01", 2));
    if (!taken) {
      Record({"SOCKS5", "", authorization});
      return;
    }
  }
  const std::string request = client.Read(4);  // version, command, reserved, address type
  if (request.size() != 4) return;
  std::string name;
  switch (request[3]) {
    case 0x01: {
      const std::string a = client.Read(4);
      char text[INET_ADDRSTRLEN] = "";
      if (a.size() != 4 || !::inet_ntop(AF_INET, a.data(), text, sizeof text)) return;
      name = text;
      break;
    }
    case 0x03:
      name = counted();
      break;
    default:
      (void)client.Read(16);
      name = "[IPv6]";
  }
  const std::string port = client.Read(2);
  if (port.size() != 2) return;
  const int number = static_cast<unsigned char>(port[0]) * 256 + static_cast<unsigned char>(port[1]);
  Record({"SOCKS5", name + ":" + std::to_string(number), authorization});
  const int upstream = ConnectLoopback(number);
  if (upstream < 0) {
    client.Send(std::string("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00", 10));
    return;
  }
  client.Send(std::string("\x05\x00\x00\x01\x7f\x00\x00\x01", 8) + port);
  Relay(client, upstream);
}

}  // namespace testsupport
