#include "tests/support/fake_service.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

// Enough for thirty requests held at once plus a few idle keep-alive connections.
constexpr size_t kWorkerThreads = 64;

// Headers httplib adds to each request for its own handlers; the client never sent them.
bool IsServerPseudoHeader(const std::string& name) {
  static const char* const kNames[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodeComponent(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool HoldsAll(const FieldMap& fields, const FieldMap& subset) {
  for (const auto& field : subset) {
    auto [first, last] = fields.equal_range(field.first);
    if (std::none_of(first, last, [&](const auto& f) { return f.second == field.second; })) return false;
  }
  return true;
}

}  // namespace

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

std::string RecordedRequest::Header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

bool RecordedRequest::HasHeader(const std::string& name) const {
  return headers.count(name) > 0;
}

FieldMap RecordedRequest::Params() const {
  return DecodeFields(query);
}

FieldMap RecordedRequest::Form() const {
  return DecodeFields(body);
}

nlohmann::ordered_json RecordedRequest::Json() const {
  return nlohmann::ordered_json::parse(body);
}

Response Response::Json(const nlohmann::ordered_json& body, int status) {
  Response r;
  r.status = status;
  r.body = body.dump();
  return r;
}

Response Response::Text(std::string body, int status, std::string content_type) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  r.content_type = std::move(content_type);
  return r;
}

std::string PercentEncode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

FieldMap DecodeFields(const std::string& encoded) {
  FieldMap fields;
  std::string_view rest = encoded;
  while (!rest.empty()) {
    size_t amp = rest.find('&');
    std::string_view item = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (item.empty()) continue;
    size_t eq = item.find('=');
    std::string name = DecodeComponent(item.substr(0, eq));
    std::string value = eq == std::string_view::npos ? std::string() : DecodeComponent(item.substr(eq + 1));
    fields.emplace(std::move(name), std::move(value));
  }
  return fields;
}

struct FakeService::Route {
  std::string method;
  std::string path;
  std::optional<std::string> query;
  FieldMap params;
  int min_uses = 1;
  int max_uses = 1;
  int used = 0;
  bool reported = false;
  Response response;
  Handler handler;

  bool Matches(const RecordedRequest& r) const {
    return r.method == method && r.path == path && (!query || r.query == *query) &&
           HoldsAll(r.Params(), params);
  }
  std::string Describe() const {
    std::string text = method + " " + path;
    if (query) text += " query \"" + *query + "\"";
    for (const auto& [name, value] : params) text += " " + name + "=" + value;
    return text;
  }
};

struct FakeService::Server {
  httplib::Server http;
};

template <typename F>
RouteBuilder& RouteBuilder::Change(F&& change) {
  std::lock_guard lock(fake_.mutex_);
  change(*fake_.routes_[index_]);
  return *this;
}

RouteBuilder& RouteBuilder::Query(std::string raw) {
  return Change([&](auto& r) { r.query = std::move(raw); });
}
RouteBuilder& RouteBuilder::Params(FieldMap subset) {
  return Change([&](auto& r) { r.params = std::move(subset); });
}
RouteBuilder& RouteBuilder::Times(int n) {
  return Change([&](auto& r) { r.min_uses = r.max_uses = n; });
}
RouteBuilder& RouteBuilder::AnyTimes() {
  return Change([&](auto& r) {
    r.min_uses = std::min(r.min_uses, 1);
    r.max_uses = INT_MAX;
  });
}
RouteBuilder& RouteBuilder::Optional() {
  return Change([&](auto& r) { r.min_uses = 0; });
}
RouteBuilder& RouteBuilder::Respond(Response response) {
  return Change([&](auto& r) {
    r.response = std::move(response);
    r.handler = nullptr;
  });
}
RouteBuilder& RouteBuilder::Respond(int status, std::string body) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  return Respond(std::move(r));
}
RouteBuilder& RouteBuilder::RespondJson(const nlohmann::ordered_json& body, int status) {
  return Respond(Response::Json(body, status));
}
RouteBuilder& RouteBuilder::RespondWith(Handler handler) {
  return Change([&](auto& r) { r.handler = std::move(handler); });
}

FakeService::FakeService() : server_(std::make_unique<Server>()) {
  auto& http = server_->http;
  http.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  // Idle keep-alive connections hold a worker each; a short wait lets the
  // server stop quickly once the test is done.
  http.set_keep_alive_timeout(1);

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
    if (!answer.body.empty() || !answer.content_type.empty())
      res.set_content(answer.body, answer.content_type);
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
                r.parts.push_back({part.name, part.filename, part.content_type, ""});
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

std::string FakeService::BaseUrl() const {
  return fmt::format("http://127.0.0.1:{}", port_);
}

RouteBuilder FakeService::On(std::string method, std::string path) {
  std::lock_guard lock(mutex_);
  auto route = std::make_unique<Route>();
  route->method = std::move(method);
  route->path = std::move(path);
  routes_.push_back(std::move(route));
  return RouteBuilder(*this, routes_.size() - 1);
}

void FakeService::SetGuard(Guard guard) {
  std::lock_guard lock(mutex_);
  guard_ = std::move(guard);
}

std::vector<RecordedRequest> FakeService::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> FakeService::Requests(const std::string& method, const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> found;
  for (const auto& r : requests_)
    if (r.method == method && r.path == path) found.push_back(r);
  return found;
}

void FakeService::SyncWithAnswered() const {
  std::lock_guard lock(mutex_);
}

void FakeService::Fail(const std::string& message) {
  std::lock_guard lock(mutex_);
  failures_.push_back(message);
}

Response FakeService::Answer(RecordedRequest request) {
  size_t index;
  Guard guard;
  {
    std::lock_guard lock(mutex_);
    index = requests_.size();
    requests_.push_back(request);
    guard = guard_;
  }
  auto finish = [&](Response answer) {
    std::lock_guard lock(mutex_);
    requests_[index].status = answer.status;
    return answer;
  };
  // Guards and handlers run outside the lock: they may block or call back in.
  if (guard) {
    if (std::optional<Response> answer = guard(request)) return finish(std::move(*answer));
  }
  std::optional<Response> response;
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(routes_.begin(), routes_.end(), [&](const auto& route) {
      return route->used < route->max_uses && route->Matches(request);
    });
    if (it != routes_.end()) {
      ++(*it)->used;
      response = (*it)->response;
      handler = (*it)->handler;
    } else {
      bool used_up =
          std::any_of(routes_.begin(), routes_.end(), [&](const auto& r) { return r->Matches(request); });
      failures_.push_back(fmt::format("unexpected request {} {}{}", request.method, request.target,
                                      used_up ? " (its routes were used up)" : " (no route matches)"));
    }
  }
  if (!response) return finish(Response::Text("no route for " + request.method + " " + request.target, 599));
  if (!handler) return finish(std::move(*response));
  try {
    return finish(handler(request));
  } catch (const std::exception& e) {
    Fail(fmt::format("handler of {} {} threw: {}", request.method, request.target, e.what()));
    return finish(Response::Text(e.what(), 500));
  }
}

void FakeService::Verify() {
  std::vector<std::string> messages;
  std::string log;
  {
    std::lock_guard lock(mutex_);
    messages.swap(failures_);
    for (auto& route : routes_) {
      if (route->reported || route->used >= route->min_uses) continue;
      route->reported = true;
      messages.push_back(fmt::format("route {} was used {} time(s), expected {}{}", route->Describe(),
                                     route->used, route->min_uses == route->max_uses ? "" : "at least ",
                                     route->min_uses));
    }
    if (!messages.empty()) log = DescribeLocked();
  }
  for (const auto& message : messages)
    ADD_FAILURE() << "fake service: " << message << "\nrequests received:\n" << log;
}

std::string FakeService::Describe() const {
  std::lock_guard lock(mutex_);
  return DescribeLocked();
}

std::string FakeService::DescribeLocked() const {
  std::string text;
  for (size_t i = 0; i < requests_.size(); ++i)
    text += fmt::format("  #{} {} {} -> {}\n", i + 1, requests_[i].method, requests_[i].target,
                        requests_[i].status);
  return text.empty() ? "  (none)\n" : text;
}

}  // namespace testsupport
