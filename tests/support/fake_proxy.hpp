#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/raw_server.hpp"

namespace testsupport {

/// A proxy on 127.0.0.1 at a free port, for end-to-end tests: HTTP, and
/// SOCKS5 to a client that greets it so. Given credentials
/// ("user:password"), it wants them (Basic credentials in
/// Proxy-Authorization, or SOCKS5's user and password) and answers anything
/// else with 407 (or SOCKS5's failure). It tunnels a CONNECT and a SOCKS5
/// connection and passes a plain request on, in each case to the target's
/// port on 127.0.0.1 whatever the target's name: a test gives the service a
/// name of its own (`.invalid`), which the program leaves to its proxy, so
/// no request can reach the service but through the proxy. It can also
/// misbehave, as proxies a user meets do. It speaks no TLS.
class FakeProxy {
 public:
  /// How it answers an HTTP request or a CONNECT.
  enum class Manner {
    kRelays,
    /// Reads the request and never answers.
    kStaysSilent,
    /// Refuses a CONNECT with 403 (and relays a plain request).
    kRefusesTunnels,
    /// Answers a line that is not HTTP, an SSH server's greeting, and closes.
    kSpeaksSsh,
  };

  /// One request as the proxy received it.
  struct Received {
    /// The HTTP method, "SOCKS5", or "" for bytes of neither protocol (a
    /// TLS handshake, which it does not answer).
    std::string method;
    /// As sent: "host:port" for a CONNECT or SOCKS5, the whole URL for a
    /// plain request, the first bytes of an unknown protocol.
    std::string target;
    /// The Proxy-Authorization value, or SOCKS5's "user:password"; empty
    /// when there was none.
    std::string authorization;
  };

  explicit FakeProxy(std::string credentials = "", Manner manner = Manner::kRelays);
  ~FakeProxy();
  FakeProxy(const FakeProxy&) = delete;
  FakeProxy& operator=(const FakeProxy&) = delete;

  /// "127.0.0.1:<port>".
  std::string Host() const { return server_.Host(); }
  /// The Proxy-Authorization value of these credentials ("user:password").
  static std::string Basic(const std::string& credentials);
  std::vector<Received> Requests() const;

 private:
  void Serve(RawConnection& client);
  void ServeHttp(RawConnection& client, const std::string& head);
  void ServeSocks5(RawConnection& client);
  void Record(Received request);

  std::string credentials_;
  Manner manner_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mu_;
  std::vector<Received> received_;
  // Last: it serves from its own threads as soon as it is made.
  RawServer server_;
};

}  // namespace testsupport
