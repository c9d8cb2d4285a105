#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "sdk/common/rest/client.hpp"
#include "sdk/skyvar/authentication/errors.hpp"
#include "sdk/skyvar/authentication/token.hpp"
#include "sdk/skyvar/configuration/core_config/token_info.hpp"

namespace sdk::authentication {

/// The environment variable that holds the IAM client secret.
inline constexpr std::string_view IAMClientSecretEnv = "QUARN_IAM_CLIENT_SECRET";

/// The IAM client secret: the variable's value, or the secret agreed with
/// the IAM service when it is unset or empty.
std::string IAMClientSecret();

/// Where IAM token requests are posted: the complete URL.
struct IAMConfig {
  std::string TokenEndpoint;
};

/// The IAM token service. Every operation throws on failure: InvalidTokenError,
/// ServerError, or the REST client's error when the answer names no error code.
class IAMAuthRepository {
 public:
  virtual ~IAMAuthRepository() = default;
  virtual Token AuthenticateAPIKey(const std::string& apiKey) = 0;
  virtual Token AuthenticatePassword(const std::string& username, const std::string& password) = 0;
  virtual Token AuthenticateSSO(const std::string& passcode) = 0;
  /// The UAA token derived from an IAM access token.
  virtual Token GetUAAToken(const std::string& iamAccessToken) = 0;
  virtual Token RefreshToken(const std::string& refreshToken) = 0;
  virtual Token RefreshTokenToLinkAccounts(const std::string& refreshToken,
                                           const core_config::AccountsInfo& accounts) = 0;
  /// The IAM token and the UAA token.
  virtual std::pair<Token, Token> RefreshTokenToLinkAccountsAndGetUAAToken(
      const std::string& refreshToken, const core_config::AccountsInfo& accounts) = 0;
};

/// An IAM client sending through `client` (a new client on the platform's
/// default transport when absent).
std::unique_ptr<IAMAuthRepository> NewIAMAuthRepository(IAMConfig config,
                                                        std::shared_ptr<rest::Client> client);

}  // namespace sdk::authentication
