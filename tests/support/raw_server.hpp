#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

/// One accepted connection of a RawServer.
class RawConnection {
 public:
  explicit RawConnection(std::intptr_t socket) : socket_(socket) {}
  /// Reads until the end of the request head (or the connection's end) and
  /// returns what it read.
  std::string ReadHead();
  /// Reads `count` bytes, fewer when the connection ends first.
  std::string Read(std::size_t count);
  /// Sends the bytes; a peer that has gone is no error.
  void Send(const std::string& bytes);
  /// The socket, for a server that relays its bytes elsewhere.
  std::intptr_t socket() const { return socket_; }

 private:
  std::intptr_t socket_;
};

/// A TCP server on 127.0.0.1 that hands each connection to `serve` (on a
/// thread of its own) and closes it afterwards: for servers that misbehave
/// in ways a real HTTP server library will not (silence, a trickle, too much).
/// A whole answer to a client that asks again says `Connection: close`, as
/// a server that closes should: WinHTTP under Wine keeps connections across
/// sessions, and would send the next request on one that is being closed.
class RawServer {
 public:
  explicit RawServer(std::function<void(RawConnection&)> serve);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  std::string URL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1/x"; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  std::function<void(RawConnection&)> serve_;
  std::intptr_t listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};

}  // namespace testsupport
