#include "plugin/api/quarn_client.hpp"

#include "sdk/skyvar/http/curl_transport.hpp"
#include "sdk/skyvar/http/trace_logging_transport.hpp"
#include "support/json_reader.hpp"
#include "support/json_writer.hpp"

namespace quarn::api {
namespace {

// The most of a streamed answer's beginning held back while it may still be
// an envelope that fails the operation: such an envelope is short.
constexpr std::size_t kMaxHeldEnvelope = std::size_t{64} << 10;

// Passes a streamed answer on, holding back its beginning while the answer
// could still be one JSON object alone, the form of an envelope. Anything
// else (a second value, as the next line of NDJSON logs, or an answer that is
// no object) and a beginning longer than kMaxHeldEnvelope pass on at once.
class EnvelopeWatch {
 public:
  explicit EnvelopeWatch(const sdk::http::BodyWriter& out) : out_(out) {}

  void Write(std::string_view piece) {
    if (!passing_) {
      for (char c : piece)
        if (!Alone(c)) {
          passing_ = true;
          break;
        }
      if (!passing_ && held_.size() + piece.size() <= kMaxHeldEnvelope) {
        held_.append(piece);
        return;
      }
      passing_ = true;
      Flush();
    }
    out_(piece);
  }

  /// The answer ended whole: what is held is checked as an envelope, then passed on.
  void Finish(int statusCode) {
    if (held_.empty()) return;
    CheckEnvelopeBody(held_, statusCode);
    Flush();
  }

  /// Passes on what is held, unchecked: the answer was cut, and what arrived is the reader's.
  void Flush() {
    if (held_.empty()) return;
    std::string held = std::move(held_);
    held_.clear();
    out_(held);
  }

 private:
  static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  // Whether the answer, with `c` next, can still be one object alone.
  bool Alone(char c) {
    switch (state_) {
      case State::Before:
        if (Blank(c)) return true;
        if (c != '{') return false;
        state_ = State::Inside;
        depth_ = 1;
        return true;
      case State::Inside:
        if (inString_) {
          if (escaped_)
            escaped_ = false;
          else if (c == '\\')
            escaped_ = true;
          else if (c == '"')
            inString_ = false;
        } else if (c == '"') {
          inString_ = true;
        } else if (c == '{' || c == '[') {
          ++depth_;
        } else if ((c == '}' || c == ']') && --depth_ == 0) {
          state_ = State::After;
        }
        return true;
      case State::After:
        return Blank(c);
    }
    return false;
  }

  enum class State { Before, Inside, After };
  const sdk::http::BodyWriter& out_;
  std::string held_;
  bool passing_ = false;
  State state_ = State::Before;
  int depth_ = 0;
  bool inString_ = false;
  bool escaped_ = false;
};

}  // namespace

QuarnClient::QuarnClient(sdk::plugin::PluginContext& pc)
    : client(sdk::http::NewTraceLoggingTransport()),
      pc(pc),
      endpoints(EnvironmentEndpoints(pc.APIEndpoint())) {
  // The host's HTTP time-out bounds every request of the run, token refreshes included.
  sdk::http::SetDefaultTimeout(pc.HTTPTimeout());
  setAuthorization(pc.IAMToken());
  quarnEndpoint = endpoints.quarn;
  rcEndpoint = endpoints.rc;
  catalogEndpoint = endpoints.catalog;
}

void QuarnClient::SetQuarnEndpoint(std::string_view serviceName) {
  quarnEndpoint = QuarnEndpointFor(endpoints, serviceName, quarnEndpoint);
}

std::string QuarnClient::getURL(std::string_view path) const {
  if (path.starts_with("/v1") || path.starts_with("/v2")) return quarnEndpoint + std::string(path);
  return quarnEndpoint + "/v1" + std::string(path);
}

void FailEnvelope(const utils::Value& errors, int statusCode) {
  throw sdk::rest::ErrorResponse(statusCode, support::json::Compact(errors));
}

void CheckEnvelope(const utils::Value& envelope, int statusCode) {
  if (!envelope.is_object()) return;
  // Keys match ignoring letter case, as in decoding.
  const utils::Value* success = nullptr;
  const utils::Value* errors = nullptr;
  for (auto it = envelope.begin(); it != envelope.end(); ++it) {
    if (!success && models::json_fields::detail::EqualFold(it.key(), "success")) success = &it.value();
    if (!errors && models::json_fields::detail::EqualFold(it.key(), "errors")) errors = &it.value();
  }
  if (success && success->is_boolean() && !success->get<bool>() && errors && errors->is_array() &&
      !errors->empty())
    FailEnvelope(*errors, statusCode);
}

void CheckEnvelopeBody(const std::string& body, int statusCode) {
  auto start = body.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || body[start] != '{') return;
  utils::Value envelope;
  try {
    envelope = support::json::ParseFirst(body);
  } catch (const support::json::SyntaxError&) {
    return;  // not an envelope
  }
  CheckEnvelope(envelope, statusCode);
}

sdk::http::Response QuarnClient::do_(sdk::rest::Request& request) {
  auto response = send([&] { return client.Do(request); });
  CheckEnvelopeBody(response.Body, response.StatusCode);
  return response;
}

sdk::http::Response QuarnClient::stream_(sdk::rest::Request& request, const sdk::http::BodyWriter& body) {
  EnvelopeWatch watch(body);
  sdk::http::Response response;
  try {
    // Only a successful answer's body is handed on, so the resend after a
    // token refresh starts from nothing handed on.
    response =
        send([&] { return client.Stream(request, [&](std::string_view piece) { watch.Write(piece); }); });
  } catch (...) {
    watch.Flush();
    throw;
  }
  watch.Finish(response.StatusCode);
  return response;
}

void QuarnClient::delete_(std::string_view path) {
  auto request = sdk::rest::DeleteRequest(getURL(path));
  do_(request);
}

sdk::http::Response QuarnClient::send(const std::function<sdk::http::Response()>& attempt) {
  // Read before the send, so it belongs to the header set the send may use.
  std::uint64_t seen = refreshAttempts.load(std::memory_order_acquire);
  try {
    return attempt();
  } catch (const sdk::rest::ErrorResponse& e) {
    if (e.StatusCode != 401) throw;
  }
  refreshToken(seen);
  // The request object is built again, with the same bytes; the default
  // headers are added to each send, so this one carries the new token.
  return attempt();
}

void QuarnClient::refreshToken(std::uint64_t seenAttempts) {
  std::lock_guard lock(refreshMu);
  if (refreshAttempts.load(std::memory_order_relaxed) != seenAttempts) {
    // Another task refreshed after this send began: use its outcome.
    if (lastRefreshError) std::rethrow_exception(lastRefreshError);
    return;
  }
  try {
    setAuthorization(pc.RefreshIAMToken());
    lastRefreshError = nullptr;
  } catch (...) {
    lastRefreshError = std::current_exception();
  }
  refreshAttempts.fetch_add(1, std::memory_order_release);
  if (lastRefreshError) std::rethrow_exception(lastRefreshError);
}

void QuarnClient::setAuthorization(const std::string& token) {
  sdk::http::Header header;
  header.Set("Authorization", token);
  header.Set("X-AUTH-USER-TOKEN", token);
  client.SetDefaultHeader(std::move(header));
}

std::unique_ptr<QuarnClient> NewQuarnClient(sdk::plugin::PluginContext& pc) {
  return std::make_unique<QuarnClient>(pc);
}

}  // namespace quarn::api
