#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/fake_service.hpp"

namespace testsupport {

/// The account every fake identity and instance belongs to.
inline constexpr char kAccountId[] = "8d2f6c41a07e4b9fa3c55e19d0b72a6e";
/// Where the IAM token service takes its form posts, below IAM_ENDPOINT.
inline constexpr char kIamTokenPath[] = "/identity/token";

/// The claims a fake access token carries (the ones the host reads, plus the
/// usual timestamps).
struct TokenClaims {
  std::string iam_id = "QVid-550008FK2T";
  std::string email = "ada.lovelace@example.com";
  std::string account_bss = kAccountId;
  std::string account_ovix = "2417893";
  std::string sub = "ada.lovelace@example.com";
  std::string sub_type = "";
  std::int64_t issued_at = 1700000000;
};

/// A JWT-shaped access token (header.payload.signature, base64url without
/// padding) whose payload holds the claims. The signature is not real.
std::string MakeAccessToken(const TokenClaims& claims);
/// The header form the host stores: "Bearer " and the access token.
std::string BearerToken(const TokenClaims& claims);

std::string Base64Encode(const std::string& bytes);
/// Standard alphabet with padding; throws std::invalid_argument on bad input.
std::string Base64Decode(const std::string& text);

/// The IAM token service on a fake: answers refresh-token grants with a new
/// access and refresh token and counts them. Each refresh must carry the
/// refresh token issued last (first the one given here); another one is
/// answered 400 "invalid token", as the real service does. A malformed token
/// request (not a form post with client authentication "qv", not the refresh
/// grant) fails the test.
class IamTokenEndpoint {
 public:
  static constexpr int kAnyNumber = -1;

  /// Registers the token route; `refreshes` token requests must arrive
  /// (kAnyNumber: any, none included).
  IamTokenEndpoint(FakeService& fake, std::string refresh_token, int refreshes = 1, TokenClaims claims = {});

  /// Token requests answered with a new token.
  int refreshes() const;
  /// "Bearer <access token>" of the last refresh; "" before the first.
  std::string token() const;
  /// The refresh token the next refresh must carry.
  std::string refresh_token() const;

  /// From now on every request except token requests is answered 401 unless
  /// both "Authorization" and "X-AUTH-USER-TOKEN" carry token(): a run that
  /// starts with the stored token meets the 401 until it refreshes. Rejected
  /// requests use up no route.
  void RejectStaleTokens();

 private:
  struct State;
  FakeService& fake_;
  std::shared_ptr<State> state_;
};

}  // namespace testsupport
