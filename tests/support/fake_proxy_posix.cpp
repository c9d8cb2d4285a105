#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// The port of "name:port" (IPv6 in brackets), or `otherwise` without one.
int PortOf(std::string_view authority, int otherwise) {
  const auto colon = authority.rfind(':');
  if (colon == std::string_view::npos || authority.find(']', colon) != std::string_view::npos)
    return otherwise;
  return std::stoi(std::string(authority.substr(colon + 1)));
}

}  // namespace

FakeProxy::FakeProxy(std::string credentials)
    : credentials_(std::move(credentials)), server_([this](RawConnection& c) { Serve(c); }) {}

std::string FakeProxy::Basic(const std::string& credentials) {
  return "Basic " + Base64Encode(credentials);
}

std::vector<FakeProxy::Received> FakeProxy::Requests() const {
  std::lock_guard lock(mu_);
  return received_;
}

void FakeProxy::Serve(RawConnection& client) {
  const std::string head = client.ReadHead();
  const auto lineEnd = head.find("\r\n");
  if (lineEnd == std::string::npos) return;
  const std::string line = head.substr(0, lineEnd);
  const auto sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (sp1 == std::string::npos || sp2 == sp1) return;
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
  {
    std::lock_guard lock(mu_);
    received_.push_back(request);
  }
  if (!credentials_.empty() && request.authorization != Basic(credentials_)) {
    client.Send(
        "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"skyvar\"\r\n"
        "Content-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }

  const bool tunnel = request.method == "CONNECT";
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
  const int downstream = static_cast<int>(client.socket());
  if (tunnel) {
    client.Send("HTTP/1.1 200 Connection established\r\n\r\n");
  } else {
    // One request a connection: the service's end of the answer ends the relay.
    const std::string forwarded =
        request.method + " " + path + " " + version + "\r\n" + passed + "Connection: close\r\n\r\n";
    (void)::send(upstream, forwarded.data(), forwarded.size(), MSG_NOSIGNAL);
  }
  std::thread back([&] { Pump(upstream, downstream); });
  Pump(downstream, upstream);
  back.join();
  ::close(upstream);
}

}  // namespace testsupport
