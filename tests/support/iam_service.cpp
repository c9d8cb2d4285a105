/*
 * Fakes an IAM token service on a FakeService. It builds JWT-shaped access tokens from base64url
 * header, payload and a fake signature segment, and serves the refresh-token grant on
 * kIamTokenPath. It can also install a guard that rejects requests not carrying the latest issued
 * token. The endpoint object and its route handler share one State through a shared_ptr, under its
 * mutex. Each accepted refresh bumps the count, issues a token dated 60 seconds later per refresh
 * and replaces the refresh token, so only the newest refresh token is accepted next.
 */
#include "tests/support/iam_service.hpp"

#include <fmt/format.h>

#include <mutex>
#include <set>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns standard base64 into the URL alphabet without padding: '=' is removed, '+' becomes '-' and
// '/' becomes '_'.
std::string Base64UrlNoPadding(const std::string& bytes) {
  std::string text = Base64Encode(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return text;
}

Response IamError(int status, const std::string& code, const std::string& message) {
  return Response::Json({{"errorCode", code},
                         {"errorMessage", message},
                         {"context", {{"requestId", "fake-request"}, {"requestType", "incoming.Token"}}}},
                        status);
}

// A field's value, or an empty string when the form lacks that field.
std::string First(const FieldMap& fields, const std::string& name) {
  auto it = fields.find(name);
  return it == fields.end() ? std::string() : it->second;
}

}  // namespace

// Packs each three bytes into 24 bits and emits four 6-bit indices. A tail of one byte gives two
// characters and "==", and a tail of two bytes gives three characters and "=". For example, "M"
// (0x4D) gives n = 0x4D0000 and indices 19 and 16, so the output is "TQ==".
std::string Base64Encode(const std::string& bytes) {
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                 (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], kAlphabet[n & 63]};
  }
  if (i + 1 == bytes.size()) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    unsigned n =
        (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], '='};
  }
  return out;
}

// Requires a length that is a multiple of four. '=' is accepted only in the third and fourth
// places of the last group, and after a '=' only another '=' may follow. Each group yields three
// bytes minus one per '=', and an empty string decodes to empty.
std::string Base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) throw std::invalid_argument("base64: length is not a multiple of 4");
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    unsigned n = 0;
    int pad = 0;
    for (size_t j = 0; j < 4; ++j) {
      char c = text[i + j];
      const char* at = c ? std::char_traits<char>::find(kAlphabet, 64, c) : nullptr;
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++pad;
      } else if (at && pad == 0) {
        n |= static_cast<unsigned>(at - kAlphabet) << (18 - 6 * j);
      } else {
        throw std::invalid_argument("base64: bad character");
      }
    }
    out += static_cast<char>(n >> 16);
    if (pad < 2) out += static_cast<char>((n >> 8) & 255);
    if (pad < 1) out += static_cast<char>(n & 255);
  }
  return out;
}

// The payload echoes the claims' id, email, subject and account fields, with exp one hour after
// iat; sub_type appears only when set. ordered_json keeps insertion order, so the same claims
// always give the same token text.
std::string MakeAccessToken(const TokenClaims& claims) {
  nlohmann::ordered_json header = {{"kid", "20231101"}, {"alg", "RS256"}};
  nlohmann::ordered_json payload = {
      {"iam_id", claims.iam_id},
      {"id", claims.iam_id},
      {"realmid", "QVid"},
      {"identifier", "550008FK2T"},
      {"given_name", "Ada"},
      {"family_name", "Lovelace"},
      {"name", "Ada Lovelace"},
      {"email", claims.email},
      {"sub", claims.sub},
      {"account",
       {{"valid", true}, {"bss", claims.account_bss}, {"ovix", claims.account_ovix}, {"frozen", true}}},
      {"iat", claims.issued_at},
      {"exp", claims.issued_at + 3600},
      {"iss", "https://iam.cloud.orvane.com/identity"},
      {"grant_type", "password"},
      {"scope", "orvane openid"},
      {"client_id", "qv"},
      {"acr", 1},
      {"amr", {"pwd"}},
  };
  if (!claims.sub_type.empty()) payload["sub_type"] = claims.sub_type;
  // The signature segment is plain text built from the id and issue time, not a cryptographic
  // signature.
  std::string signature = fmt::format("fake-signature-{}-{}", claims.iam_id, claims.issued_at);
  return Base64UrlNoPadding(header.dump()) + "." + Base64UrlNoPadding(payload.dump()) + "." +
         Base64UrlNoPadding(signature);
}

std::string BearerToken(const TokenClaims& claims) {
  return "Bearer " + MakeAccessToken(claims);
}

// State shared by the endpoint object, its route handler and any guard it installs; every field is
// read and written under the mutex.
struct IamTokenEndpoint::State {
  mutable std::mutex mutex;
  TokenClaims claims;
  std::string refresh_token;
  std::string token;
  int refreshes = 0;
};

IamTokenEndpoint::IamTokenEndpoint(FakeService& fake, std::string refresh_token, int refreshes,
                                   TokenClaims claims)
    : fake_(fake), state_(std::make_shared<State>()) {
  state_->claims = std::move(claims);
  state_->refresh_token = std::move(refresh_token);
  FakeService* service = &fake;
  auto route =
      fake.On("POST", kIamTokenPath).RespondWith([state = state_, service](const RecordedRequest& r) {
        std::string problem;
        const FieldMap form = r.Form();
        std::set<std::string> names;
        for (const auto& field : form) names.insert(field.first);
        std::string auth = r.Header("Authorization");
        std::string credentials;
        try {
          // A malformed Basic value leaves credentials empty, which the checks below report as
          // missing client authentication.
          if (auth.rfind("Basic ", 0) == 0) credentials = Base64Decode(auth.substr(6));
        } catch (const std::invalid_argument&) {
        }
        // Checks run in order and the first failure wins. The first is the form Content-Type. Next
        // come Basic credentials starting with "qv:". Last, the fields must be exactly grant_type,
        // refresh_token and response_type, with the expected grant values.
        if (r.Header("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
          problem = "not a form post: Content-Type \"" + r.Header("Content-Type") + "\"";
        else if (credentials.rfind("qv:", 0) != 0)
          problem = "no basic client authentication for client \"qv\": Authorization \"" + auth + "\"";
        else if (First(form, "grant_type") != "refresh_token" ||
                 First(form, "response_type") != "zudov_iam" ||
                 names != std::set<std::string>{"grant_type", "refresh_token", "response_type"})
          problem = "not a refresh grant: " + r.body;
        if (!problem.empty()) {
          // A malformed request fails the test through Fail and also gets a 400 error in the IAM
          // shape.
          service->Fail("IAM token request: " + problem);
          return IamError(400, "QVNIM0109E", "Bad request: " + problem);
        }

        std::lock_guard lock(state->mutex);
        // A stale or unknown refresh token is answered with 400 but does not fail the test.
        if (First(form, "refresh_token") != state->refresh_token)
          return IamError(400, "QVNIM0407E", "Provided refresh token is invalid");
        ++state->refreshes;
        TokenClaims claims = state->claims;
        // Each refresh moves issued_at a further 60 seconds: the first refresh issues at
        // claims.issued_at + 60 and the second at + 120, so successive tokens differ.
        claims.issued_at += 60 * state->refreshes;
        std::string access = MakeAccessToken(claims);
        state->token = "Bearer " + access;
        // The new refresh token replaces the old one, so a refresh token is rejected once it has
        // been exchanged.
        state->refresh_token = fmt::format("QVrt-refreshed-{}-{}", state->refreshes, claims.issued_at);
        return Response::Json({{"access_token", access},
                               {"refresh_token", state->refresh_token},
                               {"token_type", "Bearer"},
                               {"expires_in", 3600},
                               {"expiration", claims.issued_at + 3600},
                               {"scope", "orvane openid"}});
      });
  // kAnyNumber makes the route optional and unlimited; any other value requires exactly that many
  // refreshes, which Verify checks.
  if (refreshes == kAnyNumber)
    route.AnyTimes().Optional();
  else
    route.Times(refreshes);
}

int IamTokenEndpoint::refreshes() const {
  std::lock_guard lock(state_->mutex);
  return state_->refreshes;
}

std::string IamTokenEndpoint::token() const {
  std::lock_guard lock(state_->mutex);
  return state_->token;
}

std::string IamTokenEndpoint::refresh_token() const {
  std::lock_guard lock(state_->mutex);
  return state_->refresh_token;
}

void IamTokenEndpoint::RejectStaleTokens() {
  // Token requests always pass. Any other request passes only when both Authorization and
  // X-AUTH-USER-TOKEN equal the latest "Bearer" token. Before the first refresh that token is
  // empty, so every other request is rejected with 401.
  fake_.SetGuard([state = state_](const RecordedRequest& r) -> std::optional<Response> {
    if (r.path == kIamTokenPath) return std::nullopt;
    std::string valid;
    {
      std::lock_guard lock(state->mutex);
      // The token is copied under the lock and compared after the lock is released.
      valid = state->token;
    }
    if (!valid.empty() && r.Header("Authorization") == valid && r.Header("X-AUTH-USER-TOKEN") == valid)
      return std::nullopt;
    return Response::Json({{"success", false},
                           {"errors", {{{"code", 10000}, {"message", "Authentication error"}}}},
                           {"messages", nlohmann::ordered_json::array()},
                           {"result", nullptr}},
                          401);
  });
}

}  // namespace testsupport
