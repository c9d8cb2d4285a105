#include "sdk/skyvar/http/answer_body.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace sdk::http {
namespace {

// The most room taken ahead for a body on the word of its Content-Length.
constexpr std::size_t kMaxBodyReserve = std::size_t{64} << 20;

// The length the answer declares, when it declares one that reads as a length.
std::optional<std::uint64_t> DeclaredLength(const Header& header) {
  const std::string text = header.Get("Content-Length");
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

}  // namespace

AnswerBody::AnswerBody(const Request& request, Response& answer, const BodyWriter* sink,
                       const TransportLimits& limits, const std::string& host)
    : request_(request), answer_(answer), sink_(sink), limits_(limits), host_(host) {}

void AnswerBody::Start() {
  started_ = true;
  const bool success = answer_.StatusCode >= 200 && answer_.StatusCode <= 299;
  streamed_ = sink_ != nullptr && success;
  bound_ = success ? limits_.maxBody : limits_.maxErrorBody;
  // Decoded only when asked for: a request without Accept-Encoding gets the
  // bytes as they came.
  if (request_.Header.Has("Accept-Encoding")) {
    std::string codings;
    for (const auto& value : answer_.Header.Values("Content-Encoding"))
      codings += (codings.empty() ? "" : ", ") + value;
    try {
      decoder_ = BodyDecoder::For(codings);
    } catch (const UnknownEncoding& e) {
      undecodable_ = e.Coding;
    }
  }
  if (streamed_)
    deliver_ = *sink_;
  else
    deliver_ = [this](std::string_view piece) { Hold(piece); };
}

void AnswerBody::Take(std::string_view bytes) {
  if (!started_) Start();
  if (bytes.empty()) return;
  if (!took_) {
    took_ = true;
    if (undecodable_) throw AnswerFailure(UndecodableAnswer(host_, *undecodable_));
    // A body as it came is refused at once when it says it is too large,
    // and taken into one buffer of its size (not one grown step by step,
    // which would briefly hold a large answer twice). A decoded body's
    // length is not the declared one.
    const auto declared = DeclaredLength(answer_.Header);
    if (!decoder_ && !streamed_ && declared) {
      if (*declared > bound_) throw AnswerFailure(AnswerTooLarge(host_, bound_, answer_.StatusCode));
      answer_.Body.reserve(std::min<std::uint64_t>(*declared, kMaxBodyReserve));
    }
  }
  if (!decoder_) return deliver_(bytes);
  try {
    decoder_->Feed(bytes, deliver_);
  } catch (const DecodeFailure&) {
    throw AnswerFailure(DamagedAnswer(host_));
  }
}

void AnswerBody::Hold(std::string_view piece) {
  std::string& body = answer_.Body;
  if (piece.size() > bound_ - body.size())
    throw AnswerFailure(AnswerTooLarge(host_, bound_, answer_.StatusCode));
  const std::size_t need = body.size() + piece.size();
  if (need > body.capacity()) {
    // Doubled, as a string grows, but never past the bound; a fresh string
    // takes exactly the room asked for (one grown in place would double).
    std::string grown;
    grown.reserve(std::min(bound_, std::bit_ceil(need)));
    grown.append(body);
    body.swap(grown);
  }
  body.append(piece);
}

void AnswerBody::Finish() {
  if (!took_ || !decoder_) return;
  // Compressed data knows its own end: an answer whose data stops short of
  // it is cut, however its transfer ended.
  if (!decoder_->Ended()) throw AnswerFailure(TransferCut());
  // They describe the bytes that came, not the body held or handed on.
  answer_.Header.Del("Content-Encoding");
  answer_.Header.Del("Content-Length");
}

}  // namespace sdk::http
