#pragma once

#include <memory>
#include <string>
#include <thread>

#include "tests/support/temp_dir.hpp"

namespace httplib {
class SSLServer;
}

namespace testsupport {

/// An HTTPS server on 127.0.0.1 at a free port that passes each request on to
/// a plain HTTP server on 127.0.0.1 (the fake service, at `originPort`) and
/// returns its answer. Its certificate, made for it with the openssl
/// command, names `name`: 127.0.0.1, or the name a test gives the service.
class TlsFront {
 public:
  TlsFront(int originPort, const std::string& name);
  ~TlsFront();
  TlsFront(const TlsFront&) = delete;
  TlsFront& operator=(const TlsFront&) = delete;

  /// Whether it serves: not when no certificate could be made.
  bool Serves() const { return server_ != nullptr; }
  /// The certificate, for a client to trust (SSL_CERT_FILE).
  std::string CertificateFile() const { return dir_ / "cert.pem"; }
  int port() const { return port_; }

 private:
  TempDir dir_;
  int originPort_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace testsupport
