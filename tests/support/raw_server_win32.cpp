/*
 * Winsock version of RawConnection and RawServer, working as the POSIX one does: a loopback
 * listener on a port the system chooses, an acceptor thread, and one worker thread per connection
 * that runs serve and then closes the socket. The constructor starts Winsock, and the destructor
 * cleans it up only after every thread has been joined, so no socket call runs after it.
 */
#include <winsock2.h>
// After winsock2.h, which must come before windows.h.
#include <ws2tcpip.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tests/support/raw_server.hpp"

namespace testsupport {

std::string RawConnection::ReadHead() {
  std::string seen;
  char c;
  while (seen.find("\r\n\r\n") == std::string::npos && ::recv(static_cast<SOCKET>(socket_), &c, 1, 0) == 1)
    seen += c;
  return seen;
}

std::string RawConnection::Read(std::size_t count) {
  std::string got;
  char buf[4096];
  while (got.size() < count) {
    int want = static_cast<int>(std::min(sizeof buf, count - got.size()));
    auto n = ::recv(static_cast<SOCKET>(socket_), buf, want, 0);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

void RawConnection::Send(const std::string& bytes) {
  (void)::send(static_cast<SOCKET>(socket_), bytes.data(), static_cast<int>(bytes.size()), 0);
}

RawServer::RawServer(std::function<void(RawConnection&)> serve) : serve_(std::move(serve)) {
  WSADATA wsa;
  if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) throw std::runtime_error("no Winsock");
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  listen_ = static_cast<std::intptr_t>(s);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // len is the size passed to bind and also the buffer size that getsockname fills in.
  int len = sizeof addr;
  if (s == INVALID_SOCKET || ::bind(s, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(s, 8) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot listen");
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this, s] {
    for (;;) {
      SOCKET conn = ::accept(s, nullptr, nullptr);
      // Fails once the destructor has closed the listening socket, which ends the thread.
      if (conn == INVALID_SOCKET) return;
      // A connection that arrives after stopping has begun is closed without being served.
      if (stopping_) {
        ::closesocket(conn);
        return;
      }
      // After serve returns, the worker shuts down its sending side before closing, so the peer
      // sees the stream end after the last byte.
      workers_.emplace_back([this, conn] {
        RawConnection connection(static_cast<std::intptr_t>(conn));
        serve_(connection);
        ::shutdown(conn, SD_SEND);
        ::closesocket(conn);
      });
    }
  });
}

RawServer::~RawServer() {
  stopping_ = true;
  // Closing the listening socket ends the accept.
  ::closesocket(static_cast<SOCKET>(listen_));
  acceptor_.join();
  for (auto& w : workers_) w.join();
  ::WSACleanup();
}

}  // namespace testsupport
