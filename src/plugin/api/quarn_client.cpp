#include "plugin/api/quarn_client.hpp"

#include <algorithm>
#include <map>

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
// The most kept of the members that say why an envelope refused (errors,
// messages) while the rest of it passes on. Its success members are kept
// apart, each as its verdict alone, so the bound never falls on them.
constexpr std::size_t kMaxKeptMembers = std::size_t{64} << 10;
// A key written longer than this is none of those members, whatever its escapes.
constexpr std::size_t kMaxJudgedKey = 64;

// The member a key names, as the refusal check reads it.
enum class Judged { Other, Success, Reason };

struct Key {
  Judged member = Judged::Other;
  std::string name;  // as read, escapes undone
};

Key MemberOf(const std::string& rawKey) {
  using models::json_fields::detail::EqualFold;
  Key key;
  try {
    key.name = support::json::ParseFirst(rawKey).get<std::string>();
  } catch (const std::exception&) {
    return key;
  }
  if (EqualFold(key.name, "success"))
    key.member = Judged::Success;
  else if (EqualFold(key.name, "errors") || EqualFold(key.name, "messages"))
    key.member = Judged::Reason;
  return key;
}

// The members that give a refusal's reasons, as written less the blanks
// outside their texts, kept up to kMaxKeptMembers in all. Where the bound
// falls they are cut where what is kept still reads as written (between two
// characters of a text, else after the last whole value) and closed there;
// the bytes not kept are counted.
class KeptReasons {
 public:
  /// A member begins: `key` as written.
  void Begin(const std::string& key) {
    member_ = key + ':';
    open_.clear();
    safeEnd_ = 0;
    if (full_) {
      leftOut_ += member_.size();
      member_.clear();
    }
  }

  /// The next byte of the member's value; `wasInText` and `inText` tell
  /// whether a text was open before and after it.
  void Add(char c, bool wasInText, bool inText) {
    if (full_) {
      ++leftOut_;
      return;
    }
    // What is kept must still fit once closed: a comma before, a quote and
    // a bracket for each open one after, and `c` with its own.
    if (kept_.size() + member_.size() + open_.size() + 4 > kMaxKeptMembers) {
      Cut(c, wasInText);
      return;
    }
    if (wasInText) {
      if (inText && valueText_) NoteTextByte(c);
      member_ += c;
      if (!inText && valueText_) Safe();
      return;
    }
    if (inText) {
      // Only a text that is a value may be cut inside: a key needs its value.
      valueText_ = member_.back() == ':' || (!open_.empty() && open_.back() == '[');
      member_ += c;
      cleanEnd_ = member_.size();
      escape_.clear();
      highHalf_ = false;
      return;
    }
    if (c == ',') Safe();
    member_ += c;
    if (c == '[' || c == '{') {
      open_ += c;
      if (c == '[') Safe();  // an empty list reads; an empty object would show as a reason
    } else if (c == ']' || c == '}') {
      if (!open_.empty()) open_.pop_back();
      Safe();
    }
  }

  /// The member ended.
  void End() {
    if (member_.empty()) return;
    if (!kept_.empty()) kept_ += ',';
    kept_ += member_;
    member_.clear();
  }

  /// The reasons kept, as a refusal gives them.
  std::vector<models::ResponseInfo> Read() const;
  /// How many bytes of the reasons were not kept.
  std::size_t LeftOut() const { return leftOut_; }

 private:
  // What is kept so far ends after a whole value.
  void Safe() {
    safeEnd_ = member_.size();
    safeDepth_ = open_.size();
  }

  // Notes whether the text may be cut before `c`, a byte inside it: not
  // inside an escape, nor between the two escapes of a surrogate pair, nor
  // inside the bytes of one character.
  void NoteTextByte(char c) {
    const bool startsCharacter = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (escape_.empty() && !highHalf_ && startsCharacter) cleanEnd_ = member_.size();
    if (escape_.empty() && c != '\\') {
      highHalf_ = false;
      return;
    }
    escape_ += c;
    if (escape_.size() < 2 || (escape_[1] == 'u' && escape_.size() < 6)) return;
    // \uD800 to \uDBFF: the first half of a pair.
    highHalf_ = escape_.size() == 6 && (escape_[2] == 'd' || escape_[2] == 'D') &&
                std::string_view("89abAB").find(escape_[3]) != std::string_view::npos;
    escape_.clear();
  }

  // The bound falls before `c`: keeps the member up to where it still reads
  // and closes it there; the rest of the reasons is only counted.
  void Cut(char c, bool wasInText) {
    full_ = true;
    std::size_t end = safeEnd_, depth = safeDepth_;
    std::string_view close;
    if (wasInText && valueText_) {
      NoteTextByte(c);
      end = cleanEnd_;
      depth = open_.size();
      close = "\"";
    }
    leftOut_ += member_.size() - end + 1;
    member_.resize(end);
    if (end == 0) return;
    member_ += close;
    while (depth > 0) member_ += open_[--depth] == '[' ? ']' : '}';
  }

  std::string kept_;                         // the whole members kept, separated by commas
  std::string member_;                       // the member being read, as kept so far
  std::string open_;                         // its lists and objects still open, '[' or '{'
  std::size_t safeEnd_ = 0, safeDepth_ = 0;  // where it last ended after a whole value; 0: nowhere yet
  // Inside a text: whether it is a value, where it may last be cut, the
  // escape being read, and whether the last escape was a pair's first half.
  bool valueText_ = false;
  std::size_t cleanEnd_ = 0;
  std::string escape_;
  bool highHalf_ = false;
  bool full_ = false;
  std::size_t leftOut_ = 0;
};

// Passes a streamed answer on, judging it while it could still be one JSON
// object alone, the form of an envelope. The beginning is held back up to
// kMaxHeldEnvelope, so a short envelope that fails the operation reaches no
// reader; past that the answer passes on as it comes while its members that
// can refuse are kept apart (bounded) and judged when it ends. Once it is
// clearly no envelope (not an object, a second value as the next line of
// NDJSON logs, or an object that closed without a success member), all of it
// passes on unjudged.
class EnvelopeWatch {
 public:
  explicit EnvelopeWatch(const sdk::http::BodyWriter& out) : out_(out) {}

  void Write(std::string_view piece) {
    if (judging_) {
      for (char c : piece) {
        Step(c);
        if (!judging_) break;
      }
      if (holding_) {
        if (judging_ && held_.size() + piece.size() <= kMaxHeldEnvelope) {
          held_.append(piece);
          return;
        }
        holding_ = false;
        Flush();
      }
    }
    out_(piece);
  }

  /// The answer ended whole: a refusal fails the operation; what is held
  /// passes on when it is none.
  void Finish() {
    if (holding_) {
      CheckAnswerBody(held_);
      Flush();
    } else if (judging_ && Refused()) {
      throw RefusalError(reasons_.Read(), reasons_.LeftOut());
    }
  }

  /// Passes on what is held, unchecked: the answer was cut, and what arrived is the reader's.
  void Flush() {
    if (held_.empty()) return;
    std::string held = std::move(held_);
    held_.clear();
    out_(held);
  }

 private:
  // Reads the next byte of the answer, for as long as it may be one object alone.
  void Step(char c) {
    switch (state_) {
      case State::Before:
        StepBefore(c);
        break;
      case State::Inside:
        StepInside(c);
        break;
      case State::After:
        if (!support::json::IsWhiteSpace(c)) judging_ = false;
        break;
    }
    ++offset_;
  }

  // Passes over what the reader passes over before a value.
  void StepBefore(char c) {
    const auto& bom = support::json::kByteOrderMark;
    if (offset_ < bom.size() && bomBytes_ == offset_ && c == bom[offset_]) {
      ++bomBytes_;
      return;
    }
    if (bomBytes_ != 0 && bomBytes_ != bom.size()) {
      judging_ = false;  // a broken mark: no JSON
    } else if (c == '{') {
      state_ = State::Inside;
      depth_ = 1;
    } else if (!support::json::IsWhiteSpace(c)) {
      judging_ = false;
    }
  }

  void StepInside(char c) {
    const bool topLevel = depth_ == 1;
    const bool wasInString = inString_;
    if (inString_) {
      if (escaped_)
        escaped_ = false;
      else if (c == '\\')
        escaped_ = true;
      else if (c == '"')
        inString_ = false;
      if (inKey_) {
        if (key_.size() < kMaxJudgedKey) key_ += c;
        if (!inString_) EndKey();
        return;
      }
    } else if (c == '"') {
      inString_ = true;
      if (topLevel && !inValue_) {
        inKey_ = true;
        key_.assign(1, '"');
        return;
      }
    } else if (c == '{' || c == '[') {
      ++depth_;
    } else if (c == '}' || c == ']') {
      if (--depth_ == 0) {
        EndMember();
        state_ = State::After;
        // An object without a success member refuses nothing.
        if (refuses_.empty()) judging_ = false;
        return;
      }
    } else if (c == ',' && topLevel) {
      EndMember();
      return;
    } else if (support::json::IsWhiteSpace(c) || (c == ':' && topLevel)) {
      return;  // blanks count for nothing; a member kept is kept with its colon
    }
    Keep(c, wasInString);
  }

  // Keeps a byte of the value of a member that can refuse.
  void Keep(char c, bool wasInString) {
    if (member_ == Judged::Success) {
      if (value_.size() <= kFalse.size()) value_ += c;
    } else if (member_ == Judged::Reason) {
      reasons_.Add(c, wasInString, inString_);
    }
  }

  void EndKey() {
    inKey_ = false;
    inValue_ = true;
    Key key = key_.size() < kMaxJudgedKey ? MemberOf(key_) : Key{};
    member_ = key.member;
    if (member_ == Judged::Success) {
      successName_ = std::move(key.name);
      value_.clear();
    } else if (member_ == Judged::Reason) {
      reasons_.Begin(key_);
    }
  }

  void EndMember() {
    // A name given twice counts with its last value, as the reader reads it.
    if (member_ == Judged::Success)
      refuses_[successName_] = value_ == kFalse;
    else if (member_ == Judged::Reason)
      reasons_.End();
    member_ = Judged::Other;
    inValue_ = false;
  }

  bool Refused() const {
    return std::any_of(refuses_.begin(), refuses_.end(), [](const auto& m) { return m.second; });
  }

  static constexpr std::string_view kFalse = "false";
  enum class State { Before, Inside, After };
  const sdk::http::BodyWriter& out_;
  std::string held_;
  bool holding_ = true;
  bool judging_ = true;
  State state_ = State::Before;
  std::size_t offset_ = 0;
  std::size_t bomBytes_ = 0;
  int depth_ = 0;
  bool inString_ = false;
  bool escaped_ = false;
  // The top-level member being read: its key as written, which of the
  // members that can refuse it is, and for a success member its name and the
  // first bytes of its value (enough to tell false from anything else).
  bool inKey_ = false;
  bool inValue_ = false;
  std::string key_;
  Judged member_ = Judged::Other;
  std::string successName_;
  std::string value_;
  // Each success member by its name as read (letters as written: the reader
  // tells "Success" from "success"): whether it is false.
  std::map<std::string, bool> refuses_;
  KeptReasons reasons_;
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

// The service's reasons for a refusal: its errors, or its messages when it
// gave no errors.
std::vector<models::ResponseInfo> Reasons(const utils::Value& answer) {
  auto reasons = Entries(Member(answer, "errors"));
  if (reasons.empty()) reasons = Entries(Member(answer, "messages"));
  return reasons;
}

std::vector<models::ResponseInfo> KeptReasons::Read() const {
  utils::Value kept;
  try {
    kept = support::json::Parse("{" + kept_ + "}");
  } catch (const support::json::SyntaxError&) {
    return {};  // reasons that cannot be read
  }
  return Reasons(kept);
}

std::string RefusalText(const std::vector<models::ResponseInfo>& errors, std::size_t leftOut) {
  if (errors.empty() && leftOut == 0)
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
  if (leftOut != 0) text += '\n' + sdk::rest::CutMark(leftOut);
  return text;
}

}  // namespace

RefusalError::RefusalError(std::vector<models::ResponseInfo> errors, std::size_t leftOut)
    : std::runtime_error(RefusalText(errors, leftOut)), Errors(std::move(errors)) {}

void CheckAnswer(const utils::Value& answer) {
  if (!answer.is_object()) return;
  bool refused = false;
  for (auto it = answer.begin(); it != answer.end(); ++it)
    if (EqualFold(it.key(), "success") && it->is_boolean() && !it->get<bool>()) refused = true;
  if (refused) throw RefusalError(Reasons(answer));
}

void CheckAnswer(const nlohmann::json& answer) {
  if (!answer.is_object()) return;
  for (auto it = answer.begin(); it != answer.end(); ++it)
    if (EqualFold(it.key(), "success") && it->is_boolean() && !it->get<bool>())
      CheckAnswer(utils::Value(answer));
}

void CheckAnswerBody(std::string_view body) {
  if (!support::json::AtValue(body).starts_with('{')) return;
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
