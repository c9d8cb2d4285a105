/*
 * Records and routes the requests that the platform server hands over. Answer logs each request
 * under the mutex, lets the guard answer first, then takes the first route in registration order
 * that still has uses left and matches, and finally stores the answered status in the log.
 * RouteBuilder edits its route under the same mutex, so routes can be set up while requests
 * arrive. Verify drains the failures gathered by Answer and Fail, and adds one message for each
 * route used too rarely. The query and form helpers decode percent-encoded fields into multimaps.
 */
#include "tests/support/fake_service.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "tests/support/fake_service_route.hpp"

namespace testsupport {

namespace {

// Returns -1 for anything that is not a hex digit, so DecodeComponent can keep a malformed escape
// as literal text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// For example, "a%2Fb+c" decodes to "a/b c". A "%" that is not followed by two hex digits, as in
// "50%" or "%zz", is copied unchanged.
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

}  // namespace

// Compares bytes after tolower, so "Content-Type" and "content-type" are the same key; Header and
// HasHeader rely on this for case-blind lookups.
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

// Throws nlohmann's parse_error when the body is not valid JSON, including an empty body.
nlohmann::ordered_json RecordedRequest::Json() const {
  return nlohmann::ordered_json::parse(body);
}

// content_type keeps its default of application/json.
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

// For example, Answer({{"id", 1}}) gives
// {"success":true,"errors":[],"messages":[],"result":{"id":1}}, with the keys in that order.
nlohmann::ordered_json Answer(const nlohmann::ordered_json& result) {
  return {{"success", true},
          {"errors", nlohmann::ordered_json::array()},
          {"messages", nlohmann::ordered_json::array()},
          {"result", result}};
}

// Each byte outside the unreserved set becomes %XX in uppercase hex; for example, "a b/c" becomes
// "a%20b%2Fc".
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

// An empty item, as in "a=1&&b=2", is skipped, and an item without "=" gets an empty value. So
// "a=1&b&a=2" gives a→1, b→"", a→2, and the two a values stay in the order they were sent.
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

// Takes the service's mutex so that edits cannot race Answer. routes_ holds unique_ptrs and is
// only appended to here, so index_ keeps naming the same route.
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
// Keeps an earlier Optional(): min(0, 1) stays 0, while the default minimum of 1 stays 1.
RouteBuilder& RouteBuilder::AnyTimes() {
  return Change([&](auto& r) {
    r.min_uses = std::min(r.min_uses, 1);
    r.max_uses = INT_MAX;
  });
}
RouteBuilder& RouteBuilder::Optional() {
  return Change([&](auto& r) { r.min_uses = 0; });
}
// Clearing the handler lets a later canned response replace an earlier RespondWith; Answer calls
// the handler whenever one is set.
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

std::string FakeService::BaseUrl() const {
  return fmt::format("http://127.0.0.1:{}", port_);
}

// The index is taken under the lock, so routes registered at the same time get different indexes.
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

// Taking and releasing the mutex is the whole point: it pairs with the lock that finish in Answer
// takes after each handler.
void FakeService::SyncWithAnswered() const {
  std::lock_guard lock(mutex_);
}

void FakeService::Fail(const std::string& message) {
  std::lock_guard lock(mutex_);
  failures_.push_back(message);
}

// The request is logged with status 0 before routing, and its index stays valid because requests_
// is only appended to. For example, two On("GET", "/x") routes answer the first and second GET /x
// in turn; a third is reported as "used up" and answered 599.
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
  // The response is empty only when no route took the request.
  if (!response) return finish(Response::Text("no route for " + request.method + " " + request.target, 599));
  if (!handler) return finish(std::move(*response));
  // A handler that throws is recorded as a failure and answered 500, with the exception's message
  // as the body.
  try {
    return finish(handler(request));
  } catch (const std::exception& e) {
    Fail(fmt::format("handler of {} {} threw: {}", request.method, request.target, e.what()));
    return finish(Response::Text(e.what(), 500));
  }
}

// The swap empties failures_, and reported marks a route once it is named, so each problem is
// reported by only one call. ADD_FAILURE runs after the lock is released.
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

// The caller must hold mutex_. Each line reads like "  #1 GET /x?a=1 -> 200"; a request whose
// handler is still running shows 0.
std::string FakeService::DescribeLocked() const {
  std::string text;
  for (size_t i = 0; i < requests_.size(); ++i)
    text += fmt::format("  #{} {} {} -> {}\n", i + 1, requests_[i].method, requests_[i].target,
                        requests_[i].status);
  return text.empty() ? "  (none)\n" : text;
}

}  // namespace testsupport
