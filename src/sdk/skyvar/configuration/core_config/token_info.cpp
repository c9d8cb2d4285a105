/*
 * Reads claims from access tokens for display. decodeAccessToken cuts out the middle dot-separated
 * part and restores its padding, then base64Decode turns it into bytes using the URL-safe
 * alphabet. Payload parses those bytes as a JSON object, and the two New functions copy named
 * members into their structs, returning an empty struct on any exception.
 */
#include "sdk/skyvar/configuration/core_config/token_info.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "sdk/skyvar/configuration/core_config/record_json.hpp"

namespace sdk::core_config {
namespace {

// Maps one URL-safe base64 character to its 6-bit value, for example 'a' to 26 and '-' to 62, and
// anything else to -1.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

[[noreturn]] void Illegal(std::size_t offset) {
  throw std::runtime_error(fmt::format("illegal base64 data at input byte {}", offset));
}

nlohmann::json Payload(std::string_view token) {
  nlohmann::json claims = ParseConfigText(decodeAccessToken(token), "access token");
  ExpectObject(claims, {"access token", ""});
  return claims;
}

}  // namespace

std::string base64Decode(std::string_view in) {
  std::string out;
  // The reservation is exact when there is no padding: 3 bytes for every 4 characters.
  out.reserve(in.size() / 4 * 3);
  for (std::size_t i = 0; i < in.size(); i += 4) {
    // A trailing group shorter than four characters fails at its first offset; for example, 6
    // characters fail at offset 4.
    if (in.size() - i < 4) Illegal(i);
    std::uint32_t bits = 0;
    int padding = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      char c = in[i + k];
      if (c == '=') {
        // Padding only closes the last group, and only after two characters.
        bool closes = i + 4 == in.size() && k >= 2 && (k == 3 || in[i + 3] == '=');
        if (!closes) Illegal(i + k);
        ++padding;
        // Each '=' shifts in six zero bits, so the group still fills 24 bits and the byte
        // extraction below stays aligned.
        bits <<= 6;
        continue;
      }
      int s = Sextet(c);
      if (s < 0 || padding > 0) Illegal(i + k);
      bits = (bits << 6) | static_cast<std::uint32_t>(s);
    }
    // A group with one '=' yields two bytes, a group with two yields one byte, and a full group
    // yields three.
    out += static_cast<char>((bits >> 16) & 0xFF);
    if (padding < 2) out += static_cast<char>((bits >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(bits & 0xFF);
  }
  return out;
}

std::string decodeAccessToken(std::string_view token) {
  std::size_t first = token.find('.');
  std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
  // Fewer than two dots means there is no complete middle part.
  if (second == std::string_view::npos) throw std::runtime_error("access token has fewer than three parts");
  std::string payload(token.substr(first + 1, second - first - 1));
  // Padding brings the length to a multiple of four; for example, 10 characters gain "==" and
  // become 12. A length of 1 mod 4 is left as it is and fails in base64Decode.
  if (payload.size() % 4 == 2) payload += "==";
  if (payload.size() % 4 == 3) payload += "=";
  return base64Decode(payload);
}

IAMTokenInfo NewIAMTokenInfo(std::string_view token) {
  try {
    nlohmann::json claims = Payload(token);
    Where at{"access token", ""};
    IAMTokenInfo info;
    DecodeMember(claims, "iam_id", info.IAMID, at);
    DecodeMember(claims, "email", info.UserEmail, at);
    // An account member that is absent or null leaves both account ids empty.
    if (auto it = claims.find("account"); it != claims.end() && !it->is_null()) {
      Where accounts = at.Member("account");
      ExpectObject(*it, accounts);
      DecodeMember(*it, "bss", info.Accounts.AccountID, accounts);
      DecodeMember(*it, "ovix", info.Accounts.OvixAccountID, accounts);
    }
    DecodeMember(claims, "sub", info.Subject, at);
    DecodeMember(claims, "sub_type", info.SubjectType, at);
    return info;
  } catch (const std::exception&) {
    return {};
  }
}

UAATokenInfo NewUAATokenInfo(std::string_view token) {
  try {
    nlohmann::json claims = Payload(token);
    Where at{"access token", ""};
    UAATokenInfo info;
    DecodeMember(claims, "user_name", info.Username, at);
    DecodeMember(claims, "email", info.Email, at);
    DecodeMember(claims, "user_id", info.UserGUID, at);
    return info;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace sdk::core_config
