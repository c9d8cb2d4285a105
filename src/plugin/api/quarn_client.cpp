#include "plugin/api/quarn_client.hpp"

#include "plugin/i18n/i18n.hpp"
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
  void Finish() {
    if (held_.empty()) return;
    CheckAnswerBody(held_);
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

namespace {

using models::json_fields::detail::EqualFold;

// Finds a member "success" that is false among the members of a top-level
// object while the answer is read, building nothing: most answers pass, and
// a large one is not held twice. Stops at the first sign either way.
class RefusalScan final : public nlohmann::json_sax<utils::Value> {
 public:
  bool refused = false;

  bool null() override { return true; }
  bool boolean(bool b) override {
    if (depth_ == 1 && successKey_ && !b) {
      refused = true;
      return false;
    }
    return true;
  }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    ++depth_;
    return true;
  }
  bool key(string_t& k) override {
    if (depth_ == 1) successKey_ = EqualFold(k, "success");
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    return depth_ > 1;  // a list is no envelope
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  int depth_ = 0;
  bool successKey_ = false;
};

// The member `name` of an object, letter case ignored; the first one that matches.
const utils::Value* Member(const utils::Value& object, std::string_view name) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (EqualFold(it.key(), name)) return &it.value();
  return nullptr;
}

std::string Text(const utils::Value& v) {
  return v.is_string() ? v.get<std::string>() : support::json::Compact(v);
}

models::ResponseInfo Entry(const utils::Value& e) {
  models::ResponseInfo info;
  if (e.is_string()) {
    info.Message = e.get<std::string>();
    return info;
  }
  const utils::Value* code = e.is_object() ? Member(e, "code") : nullptr;
  const utils::Value* message = e.is_object() ? Member(e, "message") : nullptr;
  if (code != nullptr) info.Code = *code;
  if (message != nullptr && !message->is_null()) info.Message = Text(*message);
  if (info.Code.is_null() && info.Message.empty()) info.Message = support::json::Compact(e);
  return info;
}

// The errors member as entries: a list entry by entry, a single text or
// object as one entry, none when absent or null.
std::vector<models::ResponseInfo> Entries(const utils::Value* errors) {
  std::vector<models::ResponseInfo> out;
  if (errors == nullptr || errors->is_null()) return out;
  if (!errors->is_array()) {
    out.push_back(Entry(*errors));
    return out;
  }
  for (const auto& e : *errors) out.push_back(Entry(e));
  return out;
}

std::string RefusalText(const std::vector<models::ResponseInfo>& errors) {
  if (errors.empty())
    return i18n::T("The service answered that the request failed, without giving a reason.");
  std::string text = i18n::T("The service answered that the request failed:");
  for (const auto& e : errors) {
    text += '\n';
    if (!e.Code.is_null()) {
      text += Text(e.Code);
      if (!e.Message.empty()) text += ": ";
    }
    text += e.Message;
  }
  return text;
}

}  // namespace

RefusalError::RefusalError(std::vector<models::ResponseInfo> errors)
    : std::runtime_error(RefusalText(errors)), Errors(std::move(errors)) {}

void CheckAnswer(const utils::Value& answer) {
  if (!answer.is_object()) return;
  bool refused = false;
  for (auto it = answer.begin(); it != answer.end(); ++it)
    if (EqualFold(it.key(), "success") && it->is_boolean() && !it->get<bool>()) refused = true;
  if (refused) throw RefusalError(Entries(Member(answer, "errors")));
}

void CheckAnswer(const nlohmann::json& answer) {
  if (!answer.is_object()) return;
  for (auto it = answer.begin(); it != answer.end(); ++it)
    if (EqualFold(it.key(), "success") && it->is_boolean() && !it->get<bool>())
      CheckAnswer(utils::Value(answer));
}

void CheckAnswerBody(std::string_view body) {
  auto start = body.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || body[start] != '{') return;
  RefusalScan scan;
  try {
    support::json::Read(body, true, scan);
  } catch (const support::json::SyntaxError&) {
    return;  // not an answer of the service's
  }
  if (!scan.refused) return;
  utils::Value answer;
  try {
    answer = support::json::ParseFirst(body);
  } catch (const support::json::SyntaxError&) {
    // Broken after it said success false: a refusal whose reasons cannot be read.
    throw RefusalError({});
  }
  CheckAnswer(answer);
}

sdk::http::Response QuarnClient::do_(sdk::rest::Request& request) {
  auto response = send([&] { return client.Do(request); });
  CheckAnswerBody(response.Body);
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
  watch.Finish();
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
