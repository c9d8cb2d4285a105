/*
 * Implements RawConnection and RawServer with BSD sockets. The constructor listens on a loopback
 * port the system chooses and starts an acceptor thread that gives each connection to a worker
 * thread, which runs serve and then closes it. The destructor makes accept fail, then joins the
 * acceptor before the workers, since only the acceptor adds to workers_.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tests/support/raw_server.hpp"

namespace testsupport {

// Reads one byte at a time so that nothing past the blank line is consumed, leaving any body for
// Read.
std::string RawConnection::ReadHead() {
  std::string seen;
  char c;
  while (seen.find("\r\n\r\n") == std::string::npos && ::recv(static_cast<int>(socket_), &c, 1, 0) == 1)
    seen += c;
  return seen;
}

std::string RawConnection::Read(std::size_t count) {
  std::string got;
  char buf[4096];
  while (got.size() < count) {
    int want = static_cast<int>(std::min(sizeof buf, count - got.size()));
    auto n = ::recv(static_cast<int>(socket_), buf, want, 0);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

void RawConnection::Send(const std::string& bytes) {
  (void)::send(static_cast<int>(socket_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

RawServer::RawServer(std::function<void(RawConnection&)> serve) : serve_(std::move(serve)) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  listen_ = fd;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The zeroed port asks the system for a free one; getsockname then reads the chosen port back
  // into addr.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot listen");
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this, fd] {
    for (;;) {
      int conn = ::accept(fd, nullptr, nullptr);
      if (conn < 0) return;
      if (stopping_) {
        ::close(conn);
        return;
      }
      workers_.emplace_back([this, conn] {
        RawConnection connection(conn);
        serve_(connection);
        ::close(conn);
      });
    }
  });
}

RawServer::~RawServer() {
  stopping_ = true;
  ::shutdown(static_cast<int>(listen_), SHUT_RDWR);
  ::close(static_cast<int>(listen_));
  acceptor_.join();
  for (auto& w : workers_) w.join();
}

}  // namespace testsupport
