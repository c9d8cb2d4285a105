/*
 * Relays HTTPS to a local plain-HTTP origin. The constructor runs the openssl command to make a
 * self-signed certificate and key in the temporary directory. It then starts an httplib SSLServer
 * whose handlers for five methods copy each request to the origin and copy the answer back.
 * Per-hop fields are dropped in both directions. If openssl fails, server_ stays null, so Serves()
 * is false and the destructor has nothing to stop.
 */
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/support/tls_front.hpp"

namespace testsupport {
namespace {

// Fields that describe one hop's connection or the bytes on the wire, which
// the other hop sets for itself.
bool IsHopField(const std::string& name) {
  // This list also covers the address and port fields httplib adds to a request it receives.
  for (const char* hop : {"Host", "Content-Length", "Transfer-Encoding", "Connection", "Keep-Alive",
                          "Content-Encoding", "REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"})
    if (name == hop) return true;
  return false;
}

}  // namespace

TlsFront::TlsFront(int originPort, const std::string& name) : originPort_(originPort) {
  const bool address = name.find_first_not_of("0123456789.") == std::string::npos;
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + name +
                           " -addext subjectAltName=" + (address ? "IP:" : "DNS:") + name + " -keyout " +
                           (dir_ / "key.pem") + " -out " + CertificateFile() + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) return;
  server_ = std::make_unique<httplib::SSLServer>(CertificateFile().c_str(), (dir_ / "key.pem").c_str());
  auto forward = [this](const httplib::Request& req, httplib::Response& res) {
    httplib::Client origin("127.0.0.1", originPort_);
    // With encoding off, the target, query string included, reaches the origin byte for byte.
    origin.set_url_encode(false);
    httplib::Request out;
    out.method = req.method;
    out.path = req.target;
    out.body = req.body;
    for (const auto& [field, value] : req.headers)
      if (!IsHopField(field)) out.headers.emplace(field, value);
    auto answer = origin.send(out);
    // An origin that cannot be reached turns into 502.
    if (!answer) {
      res.status = 502;
      return;
    }
    res.status = answer->status;
    res.body = answer->body;
    for (const auto& [field, value] : answer->headers)
      if (!IsHopField(field)) res.headers.emplace(field, value);
  };
  server_->Get(".*", forward);
  server_->Post(".*", forward);
  server_->Put(".*", forward);
  server_->Patch(".*", forward);
  server_->Delete(".*", forward);
  // Port 0 is never passed: httplib picks a free port and returns it.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Stopping a server that has not started its loop yet would leave the loop running.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TlsFront::~TlsFront() {
  // Without a server, no thread was started, so there is nothing to join.
  if (!server_) return;
  server_->stop();
  thread_.join();
}

}  // namespace testsupport
