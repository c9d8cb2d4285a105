#include "sdk/skyvar/http/body_decoder.hpp"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace sdk::http {
namespace {

constexpr std::size_t kOutPiece = 64u << 10;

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
    if (ended_) throw DecodeFailure("data after the end of the compressed answer");
    if (!started_) {
      if (!gzip_ && head_.size() + encoded.size() < 2) {
        head_.append(encoded);  // the wrapper is told by two bytes
        return;
      }
      Start(head_ + std::string(encoded.substr(0, 2)));
      if (!head_.empty()) {
        std::string first = std::move(head_);
        head_.clear();
        Inflate(first, out);
      }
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
  }

  void Inflate(std::string_view encoded, const BodyWriter& out) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(encoded.data()));
    z_.avail_in = static_cast<uInt>(encoded.size());
    char piece[kOutPiece];
    while (z_.avail_in > 0 && !ended_) {
      z_.next_out = reinterpret_cast<Bytef*>(piece);
      z_.avail_out = sizeof piece;
      const int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
        throw DecodeFailure("the compressed answer cannot be decoded");
      const std::size_t made = sizeof piece - z_.avail_out;
      if (made > 0) out(std::string_view(piece, made));
      if (rc == Z_STREAM_END)
        ended_ = true;
      else if (rc == Z_BUF_ERROR && made == 0)
        break;  // needs more input
    }
    if (ended_ && z_.avail_in > 0) throw DecodeFailure("data after the end of the compressed answer");
  }

  bool gzip_;
  bool started_ = false;
  bool ended_ = false;
  std::string head_;
  z_stream z_{};
};

}  // namespace

std::unique_ptr<BodyDecoder> BodyDecoder::For(std::string_view contentEncoding) {
  std::string encoding;
  for (char c : contentEncoding)
    if (c != ' ' && c != '\t') encoding += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (encoding == "gzip" || encoding == "x-gzip") return std::make_unique<Inflater>(true);
  if (encoding == "deflate") return std::make_unique<Inflater>(false);
  return nullptr;
}

}  // namespace sdk::http
