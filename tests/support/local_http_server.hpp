#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scoped_env.hpp"

namespace testsupport {

/// A real HTTP server on 127.0.0.1 at a free port, for one test: it answers
/// every request with the current handler (200 and an empty body until one is
/// set) and records what arrived.
class LocalHttpServer {
 public:
  /// One request as it arrived.
  struct Received {
    std::string method;
    std::string target;  // path and query exactly as sent
    httplib::Headers headers;
    std::string body;  // empty for multipart bodies, which arrive parsed in `files`
    httplib::MultipartFormDataMap files;

    std::string Header(const std::string& name) const {
      auto it = headers.find(name);
      return it == headers.end() ? "" : it->second;
    }
  };
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  LocalHttpServer() {
    // A proxy from the environment must never see test traffic.
    env_.Set("NO_PROXY", "127.0.0.1");
    env_.Set("no_proxy", "127.0.0.1");
    auto route = [this](const httplib::Request& req, httplib::Response& res) {
      Handler handler;
      {
        std::lock_guard lock(mu_);
        received_.push_back({req.method, req.target, req.headers, req.body, req.files});
        handler = handler_;
      }
      if (handler) handler(req, res);
    };
    server_.Get(".*", route);
    server_.Post(".*", route);
    server_.Put(".*", route);
    server_.Patch(".*", route);
    server_.Delete(".*", route);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stopping a server that has not started its loop yet would leave the loop running.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  ~LocalHttpServer() { Stop(); }

  /// Stops listening; later connections are refused.
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  void Handle(Handler handler) {
    std::lock_guard lock(mu_);
    handler_ = std::move(handler);
  }

  /// Answers every request with this status, body and content type.
  void Answer(int status, std::string body, std::string contentType = "application/json") {
    Handle([=](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, contentType.c_str());
    });
  }

  /// "http://127.0.0.1:<port>" followed by `path`.
  std::string URL(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }

  std::vector<Received> Requests() const {
    std::lock_guard lock(mu_);
    return received_;
  }

 private:
  ScopedEnv env_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mu_;
  Handler handler_;
  std::vector<Received> received_;
};

}  // namespace testsupport
