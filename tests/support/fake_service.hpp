#pragma once

#include <atomic>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

/// Header names compare without regard to case, as HTTP says.
struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using HeaderMap = std::multimap<std::string, std::string, CaseInsensitiveLess>;
/// Decoded query or form fields, by name; repeated names keep their order.
using FieldMap = std::multimap<std::string, std::string>;

/// One part of a multipart/form-data body.
struct Part {
  std::string name;
  std::string filename;
  std::string content_type;
  std::string content;
};

/// A request as the fake service received it.
struct RecordedRequest {
  std::string method;
  /// The request target exactly as sent (path and query, undecoded).
  std::string target;
  /// The target up to the first "?", undecoded.
  std::string path;
  /// The target after the first "?", undecoded; empty when there is none.
  std::string query;
  HeaderMap headers;
  /// The raw body; empty for multipart bodies, whose content is in `parts`.
  std::string body;
  /// The parts of a multipart/form-data body, in the order sent.
  std::vector<Part> parts;
  /// The status answered; 0 while a handler still holds the request.
  int status = 0;

  /// The first value of the header, or "" when it is absent.
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
  /// The decoded query fields.
  FieldMap Params() const;
  /// The decoded fields of an application/x-www-form-urlencoded body.
  FieldMap Form() const;
  /// The body parsed as JSON; throws when it is not JSON.
  nlohmann::ordered_json Json() const;
};

/// Writes a piece of a produced body; false once the client has gone.
using BodyPiece = std::function<bool(std::string_view piece)>;

/// What a route answers.
struct Response {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  /// Produces the body piece by piece in place of `body`, for answers too
  /// large to hold, sent slowly or cut: it returns false to end the
  /// connection where it stands, before the body's end.
  std::function<bool(const BodyPiece& write)> producer{};
  /// The length a produced body announces; without one it is sent chunked.
  std::optional<std::size_t> length{};

  static Response Json(const nlohmann::ordered_json& body, int status = 200);
  static Response Text(std::string body, int status = 200, std::string content_type = "text/plain");
};

/// Computes the answer of a route from the recorded request. It runs on one of
/// the server's worker threads and may block (see ArrivalLatch); it must not
/// use gtest assertions (call FakeService::Fail instead).
using Handler = std::function<Response(const RecordedRequest&)>;

/// Looks at every request before routing; an answer given here is sent
/// instead of routing, and the request uses up no route.
using Guard = std::function<std::optional<Response>(const RecordedRequest&)>;

/// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~),
/// as a client encodes a query value or a path segment.
std::string PercentEncode(const std::string& text);
/// Decodes "a=1&b=x%20y" (also "+" as a blank) into fields.
FieldMap DecodeFields(const std::string& encoded);
/// The service's answer of success around `result`: no errors, no messages.
nlohmann::ordered_json Answer(const nlohmann::ordered_json& result);

class FakeService;

/// Sets up one registered route. Chain calls: fake.On("GET", "/x").Query("a=1").RespondJson(j).
class RouteBuilder {
 public:
  /// The raw query must equal this text exactly ("" means no query at all).
  RouteBuilder& Query(std::string raw);
  /// The decoded query must hold each of these fields (others may be present).
  RouteBuilder& Params(FieldMap subset);
  /// Answers exactly `n` requests and must be used that often.
  RouteBuilder& Times(int n);
  /// Answers any number of requests; must be used at least once.
  RouteBuilder& AnyTimes();
  /// The route may go unused.
  RouteBuilder& Optional();
  RouteBuilder& Respond(Response response);
  RouteBuilder& Respond(int status, std::string body = "");
  RouteBuilder& RespondJson(const nlohmann::ordered_json& body, int status = 200);
  RouteBuilder& RespondWith(Handler handler);

 private:
  friend class FakeService;
  RouteBuilder(FakeService& fake, size_t index) : fake_(fake), index_(index) {}
  template <typename F>
  RouteBuilder& Change(F&& change);
  FakeService& fake_;
  size_t index_;
};

/// A local HTTP service for tests, on 127.0.0.1 at a free port, with enough
/// worker threads for 30 requests in flight at once. Tests register routes
/// (method + raw path, optionally a query) that answer with a canned response
/// or a handler; every request is recorded. A route that matches answers at
/// most as often as it allows, so routes registered one after another for the
/// same request answer in turn. A request no route takes is answered 599.
/// Verify() (also run by the destructor) fails the running test for every
/// such request, every route used fewer times than it asks for and every
/// Fail() call. All operations are thread-safe.
class FakeService {
 public:
  /// Whether a client may send further requests on a connection.
  enum class Connections {
    KeptAlive,
    /// Every answer says "Connection: close". For clients that do not send a
    /// request again when the service closed its idle connection just as they
    /// sent it (as WinHTTP under Wine does not, unlike libcurl): a connection
    /// kept alive would fail such a client at random.
    ClosedAfterEachAnswer,
  };
  explicit FakeService(Connections connections = Connections::KeptAlive);
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  /// "http://127.0.0.1:<port>".
  std::string BaseUrl() const;
  int port() const { return port_; }

  /// Registers a route: `method` exactly, `path` compared with the raw,
  /// undecoded path of the request. Without a query setting any query matches.
  /// By default the route answers one request, 200 with an empty body.
  RouteBuilder On(std::string method, std::string path);

  /// Replaces the guard (empty: none).
  void SetGuard(Guard guard);

  /// Every request in arrival order.
  std::vector<RecordedRequest> Requests() const;
  /// The requests with this method and raw path, in arrival order.
  std::vector<RecordedRequest> Requests(const std::string& method, const std::string& path) const;

  /// Orders everything the handlers of answered requests did before what the
  /// calling thread does next. A test learns that a request was answered
  /// through the socket and the program that read it, an order the thread
  /// sanitizer cannot see; this takes the lock each handler's end took, which
  /// it does see. Handlers still running are not waited for.
  void SyncWithAnswered() const;

  /// Records a harness failure (from any thread); Verify reports it.
  void Fail(const std::string& message);

  /// Reports (gtest ADD_FAILURE) what went wrong since the last call:
  /// unmatched requests, failures, routes not used as often as required.
  void Verify();

  /// The log of requests, one line each, for failure messages.
  std::string Describe() const;

 private:
  friend class RouteBuilder;
  struct Route;
  struct Server;

  Response Answer(RecordedRequest request);
  std::string DescribeLocked() const;

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Route>> routes_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::string> failures_;
  Guard guard_;
  std::unique_ptr<Server> server_;
  std::thread thread_;
  std::atomic<bool> listen_ended_{false};
  int port_ = -1;
};

}  // namespace testsupport
