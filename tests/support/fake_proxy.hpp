#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tests/support/raw_server.hpp"

namespace testsupport {

/// An HTTP proxy on 127.0.0.1 at a free port, for end-to-end tests. Given
/// credentials ("user:password"), it wants them as Basic credentials in
/// Proxy-Authorization and answers anything else with 407. It tunnels a
/// CONNECT and passes a plain request on, in both cases to the target's port
/// on 127.0.0.1 whatever the target's name: a test gives the service a name
/// of its own (`.invalid`), which the program leaves to its proxy, so no
/// request can reach the service but through the proxy.
class FakeProxy {
 public:
  /// One request as the proxy received it.
  struct Received {
    std::string method;
    /// As sent: "host:port" for a CONNECT, the whole URL for a plain request.
    std::string target;
    /// The Proxy-Authorization value; empty when there was none.
    std::string authorization;
  };

  explicit FakeProxy(std::string credentials = "");

  /// "127.0.0.1:<port>".
  std::string Host() const { return server_.Host(); }
  /// The Proxy-Authorization value of these credentials ("user:password").
  static std::string Basic(const std::string& credentials);
  std::vector<Received> Requests() const;

 private:
  void Serve(RawConnection& client);

  std::string credentials_;
  mutable std::mutex mu_;
  std::vector<Received> received_;
  // Last: it serves from its own threads as soon as it is made.
  RawServer server_;
};

}  // namespace testsupport
