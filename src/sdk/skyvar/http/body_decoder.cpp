#include "sdk/skyvar/http/body_decoder.hpp"

#include <zlib.h>

#include <cctype>
#include <string>
#include <vector>

namespace sdk::http {
namespace {

constexpr std::size_t kOutPiece = 64u << 10;

// More codings than this on one answer are no service's doing.
constexpr std::size_t kMaxCodings = 4;

class Inflater final : public BodyDecoder {
 public:
  // `gzip`: the gzip wrapper; else "deflate", which HTTP means with zlib's
  // wrapper but which some services send raw: the first bytes tell.
  explicit Inflater(bool gzip) : gzip_(gzip) {}
  ~Inflater() override {
    if (started_) inflateEnd(&z_);
  }

  void Feed(std::string_view encoded, const BodyWriter& out) override {
    if (encoded.empty()) return;
    if (!started_) {
      // The wrapper is told by two bytes, whatever the pieces they come in.
      if (!gzip_ && head_.size() + encoded.size() < 2) {
        head_.append(encoded);
        return;
      }
      std::string first = std::move(head_);
      head_.clear();
      Start(first + std::string(encoded.substr(0, 2 - first.size())));
      if (!first.empty()) Inflate(first, out);
    }
    Inflate(encoded, out);
  }

  bool Ended() const override { return ended_; }

 private:
  void Start(std::string_view first) {
    int bits = 15 + 16;
    if (!gzip_) {
      const auto b0 = static_cast<unsigned char>(first[0]);
      const auto b1 = static_cast<unsigned char>(first[1]);
      const bool wrapped = (b0 & 0x0f) == Z_DEFLATED && (b0 * 256 + b1) % 31 == 0;
      bits = wrapped ? 15 : -15;
    }
    if (inflateInit2(&z_, bits) != Z_OK) throw DecodeFailure("cannot start decoding the compressed answer");
    started_ = true;
    piece_.reset(new char[kOutPiece]);
  }

  void Inflate(std::string_view encoded, const BodyWriter& out) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(encoded.data()));
    z_.avail_in = static_cast<uInt>(encoded.size());
    for (;;) {
      if (ended_) {
        if (z_.avail_in == 0) return;
        // A gzip body may hold several members, one after another; nothing
        // else may follow the end.
        if (!gzip_) throw DecodeFailure("data after the end of the compressed answer");
        inflateReset(&z_);
        ended_ = false;
      }
      z_.next_out = reinterpret_cast<Bytef*>(piece_.get());
      z_.avail_out = kOutPiece;
      const int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
        throw DecodeFailure("the compressed answer cannot be decoded");
      const std::size_t made = kOutPiece - z_.avail_out;
      if (made > 0) out(std::string_view(piece_.get(), made));
      if (rc == Z_STREAM_END) {
        ended_ = true;
        continue;
      }
      // zlib stops when either side runs out: with room left over, all the
      // input was used.
      if (z_.avail_out != 0) return;
    }
  }

  bool gzip_;
  bool started_ = false;
  bool ended_ = false;
  std::string head_;
  std::unique_ptr<char[]> piece_;
  z_stream z_{};
};

// Codings applied one over another, undone from the last applied.
class Chain final : public BodyDecoder {
 public:
  explicit Chain(std::vector<std::unique_ptr<BodyDecoder>> stages) : stages_(std::move(stages)) {}

  void Feed(std::string_view encoded, const BodyWriter& out) override { Through(0, encoded, out); }

  bool Ended() const override {
    for (const auto& stage : stages_)
      if (!stage->Ended()) return false;
    return true;
  }

 private:
  void Through(std::size_t stage, std::string_view bytes, const BodyWriter& out) {
    if (stage == stages_.size()) return out(bytes);
    stages_[stage]->Feed(bytes, [&](std::string_view piece) { Through(stage + 1, piece, out); });
  }

  std::vector<std::unique_ptr<BodyDecoder>> stages_;
};

}  // namespace

std::unique_ptr<BodyDecoder> BodyDecoder::For(std::string_view contentEncoding) {
  std::vector<std::unique_ptr<BodyDecoder>> stages;
  std::string_view rest = contentEncoding;
  while (!rest.empty()) {
    auto comma = rest.find(',');
    std::string coding;
    for (char c : rest.substr(0, comma))
      if (c != ' ' && c != '\t') coding += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (coding.empty() || coding == "identity") continue;
    if (coding != "gzip" && coding != "x-gzip" && coding != "deflate") throw UnknownEncoding(coding);
    if (stages.size() == kMaxCodings) throw UnknownEncoding(std::string(contentEncoding));
    // The last coding applied is the first undone.
    stages.insert(stages.begin(), std::make_unique<Inflater>(coding != "deflate"));
  }
  if (stages.empty()) return nullptr;
  if (stages.size() == 1) return std::move(stages.front());
  return std::make_unique<Chain>(std::move(stages));
}

}  // namespace sdk::http
