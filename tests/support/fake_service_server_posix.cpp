#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/support/fake_service.hpp"
#include "tests/support/fake_service_route.hpp"

// The fake service's server on Linux: cpp-httplib.
namespace testsupport {
namespace {

// Enough for thirty requests held at once plus a few idle keep-alive connections.
constexpr size_t kWorkerThreads = 64;

// How long a connection may wait for its request. The library takes its
// keep-alive wait for the first request on a connection too, so this is also
// how long a client that has connected may take to send: a real service
// waits a minute for it, and so a loaded client is not cut off.
constexpr time_t kRequestWaitSeconds = 60;

// Headers httplib adds to each request for its own handlers; the client never sent them.
bool IsServerPseudoHeader(const std::string& name) {
  static const char* const kNames[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

// A quoted parameter's value as a server reads it: the library leaves the
// quoted pairs ("\\" for a backslash, as a Windows path is sent) escaped.
std::string Unquoted(const std::string& quoted) {
  std::string value;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
    value += quoted[i];
  }
  return value;
}

}  // namespace

struct FakeService::Server {
  httplib::Server http;
};

FakeService::FakeService(Connections connections) : server_(std::make_unique<Server>()) {
  auto& http = server_->http;
  http.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  http.set_keep_alive_timeout(kRequestWaitSeconds);
  // One request a connection: the library then says so in each answer.
  if (connections == Connections::ClosedAfterEachAnswer) http.set_keep_alive_max_count(1);

  auto record = [](const httplib::Request& req) {
    RecordedRequest r;
    r.method = req.method;
    r.target = req.target;
    size_t q = r.target.find('?');
    r.path = r.target.substr(0, q);
    if (q != std::string::npos) r.query = r.target.substr(q + 1);
    for (const auto& [name, value] : req.headers)
      if (!IsServerPseudoHeader(name)) r.headers.emplace(name, value);
    return r;
  };
  auto send = [](const Response& answer, httplib::Response& res) {
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    if (answer.producer) {
      auto produce = [producer = answer.producer](httplib::DataSink& sink) {
        return producer([&sink](std::string_view piece) { return sink.write(piece.data(), piece.size()); });
      };
      if (answer.length) {
        // Called again while less than the announced length was sent: that
        // shortfall is the cut the producer asked for.
        res.set_content_provider(
            *answer.length, answer.content_type,
            [produce, ran = std::make_shared<bool>(false)](size_t, size_t, httplib::DataSink& sink) {
              if (*ran) return false;
              *ran = true;
              return produce(sink);
            });
      } else {
        res.set_chunked_content_provider(answer.content_type, [produce](size_t, httplib::DataSink& sink) {
          if (!produce(sink)) return false;
          sink.done();
          return true;
        });
      }
    } else if (!answer.body.empty() || !answer.content_type.empty()) {
      res.set_content(answer.body, answer.content_type);
    }
  };
  httplib::Server::Handler plain = [this, record, send](const httplib::Request& req, httplib::Response& res) {
    send(Answer(record(req)), res);
  };
  httplib::Server::HandlerWithContentReader with_body =
      [this, record, send](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) {
        RecordedRequest r = record(req);
        if (req.is_multipart_form_data()) {
          reader(
              [&](const httplib::MultipartFormData& part) {
                r.parts.push_back({part.name, Unquoted(part.filename), part.content_type, ""});
                return true;
              },
              [&](const char* data, size_t size) {
                r.parts.back().content.append(data, size);
                return true;
              });
        } else {
          reader([&](const char* data, size_t size) {
            r.body.append(data, size);
            return true;
          });
        }
        send(Answer(std::move(r)), res);
      };
  // Every path, whatever characters its decoded form holds.
  const std::string any = "[\\s\\S]*";
  http.Get(any, plain);
  http.Options(any, plain);
  http.Delete(any, plain);
  http.Post(any, with_body);
  http.Put(any, with_body);
  http.Patch(any, with_body);
  http.Delete(any, with_body);

  int listen_fd = -1;
  http.set_socket_options([&listen_fd](socket_t sock) {
    listen_fd = sock;
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  port_ = http.bind_to_any_port("127.0.0.1");
  if (port_ < 0) throw std::runtime_error("fake service: cannot bind a port on 127.0.0.1");
  // The library listens with a backlog of 5; thirty clients connecting at once
  // would overflow it and wait a second for their SYN to be sent again.
  ::listen(listen_fd, SOMAXCONN);
  thread_ = std::thread([this] {
    server_->http.listen_after_bind();
    listen_ended_ = true;
  });
  // stop() does nothing until the accept loop runs, so wait for it.
  while (!http.is_running() && !listen_ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!http.is_running()) {
    thread_.join();
    throw std::runtime_error("fake service: cannot listen on 127.0.0.1");
  }
}

FakeService::~FakeService() {
  server_->http.stop();
  thread_.join();
  Verify();
}

}  // namespace testsupport
