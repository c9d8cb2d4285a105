/*
 * Builds the Basic authorization header and looks up text members of decoded JSON leniently. Both
 * token clients use these.
 */
#include "sdk/skyvar/authentication/internal.hpp"

#include <stdexcept>

namespace sdk::authentication::internal {
namespace {

// Compares byte by byte through std::tolower. Strings of different lengths never match.
bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string BasicAuth(std::string_view id, std::string_view secret) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string in = std::string(id) + ":" + std::string(secret);
  std::string out = "Basic ";
  // Standard Base64 over groups of three bytes, with = padding for a short last group. For
  // example, a 4-byte input gives four characters for its first group, then two characters and
  // "==" for the last byte.
  for (size_t i = 0; i < in.size(); i += 3) {
    uint32_t n = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) n |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) n |= static_cast<unsigned char>(in[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < in.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

std::string StringMember(const nlohmann::json& object, std::string_view key) {
  auto it = object.find(std::string(key));
  // An exact key wins. Otherwise the first member whose key matches ignoring case is used, in the
  // object's iteration order.
  if (it == object.end()) {
    for (auto candidate = object.begin(); candidate != object.end(); ++candidate) {
      if (EqualFold(candidate.key(), key)) {
        it = candidate;
        break;
      }
    }
  }
  // Absent and null both read as empty text, so callers cannot tell them apart.
  if (it == object.end() || it->is_null()) return "";
  if (!it->is_string()) throw std::invalid_argument(std::string(key) + " is not a text");
  return it->get<std::string>();
}

}  // namespace sdk::authentication::internal
