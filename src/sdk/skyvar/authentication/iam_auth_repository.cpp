/*
 * Implements the IAM token client. Each operation describes a grant as a TokenRequest, and Fetch
 * posts it as a form with Basic client authentication. Fetch then decodes the JSON answer into an
 * IAMAnswer and maps an IAM error body to an error kind. IAMTokenOf and UAATokenOf pick the IAM or
 * UAA parts of that answer. The client secret is read from the environment on every request.
 */
#include "sdk/skyvar/authentication/iam_auth_repository.hpp"

#include <map>

#include "sdk/skyvar/authentication/internal.hpp"
#include "sdk/skyvar/env.hpp"

namespace sdk::authentication {
namespace {

constexpr std::string_view kClientID = "qv";
// The one place the agreed secret is written; the environment can replace it.
constexpr std::string_view kDefaultClientSecret = "qv";

// Which tokens to ask for, carried in response_type, plus the grant type and its extra form
// fields.
struct TokenRequest {
  bool iamToken = true;
  bool uaaToken = false;
  std::string grantType;
  std::map<std::string, std::string> params;
};

struct IAMAnswer {
  std::string AccessToken;
  std::string RefreshToken;
  std::string UAAToken;
  std::string UAARefreshToken;
  std::string TokenType;
};

void from_json(const nlohmann::json& j, IAMAnswer& a) {
  // A null answer leaves every member empty instead of failing.
  if (j.is_null()) return;
  // A non-object answer, or a member that is not text, is reported as rest::DecodeError.
  if (!j.is_object()) throw rest::DecodeError("token answer is not a JSON object");
  try {
    a.AccessToken = internal::StringMember(j, "access_token");
    a.RefreshToken = internal::StringMember(j, "refresh_token");
    a.UAAToken = internal::StringMember(j, "uaa_token");
    a.UAARefreshToken = internal::StringMember(j, "uaa_refresh_token");
    a.TokenType = internal::StringMember(j, "token_type");
  } catch (const std::invalid_argument& e) {
    throw rest::DecodeError(e.what());
  }
}

// Both reuse the answer's single token_type.
Token IAMTokenOf(const IAMAnswer& a) {
  return {a.AccessToken, a.RefreshToken, a.TokenType};
}
Token UAATokenOf(const IAMAnswer& a) {
  return {a.UAAToken, a.UAARefreshToken, a.TokenType};
}

class IAMAuthRepositoryImpl : public IAMAuthRepository {
 public:
  // A null client is replaced by a new one, so client_ is never null.
  IAMAuthRepositoryImpl(IAMConfig config, std::shared_ptr<rest::Client> client)
      : config_(std::move(config)), client_(client ? std::move(client) : rest::NewClient()) {}

  Token AuthenticateAPIKey(const std::string& apiKey) override {
    return IAMTokenOf(
        Fetch({true, false, "urn:orvane:params:oauth:grant-type:apikey", {{"apikey", apiKey}}}));
  }

  Token AuthenticatePassword(const std::string& username, const std::string& password) override {
    return IAMTokenOf(Fetch({true, false, "password", {{"username", username}, {"password", password}}}));
  }

  Token AuthenticateSSO(const std::string& passcode) override {
    return IAMTokenOf(
        Fetch({true, false, "urn:orvane:params:oauth:grant-type:passcode", {{"passcode", passcode}}}));
  }

  // Asks only for the UAA token, so response_type is just uaa and the UAA client fields are sent.
  Token GetUAAToken(const std::string& iamAccessToken) override {
    return UAATokenOf(Fetch(
        {false, true, "urn:orvane:params:oauth:grant-type:derive", {{"access_token", iamAccessToken}}}));
  }

  Token RefreshToken(const std::string& refreshToken) override {
    return IAMTokenOf(Fetch({true, false, "refresh_token", {{"refresh_token", refreshToken}}}));
  }

  Token RefreshTokenToLinkAccounts(const std::string& refreshToken,
                                   const core_config::AccountsInfo& accounts) override {
    return IAMTokenOf(Fetch({true, false, "refresh_token", LinkParams(refreshToken, accounts)}));
  }

  std::pair<Token, Token> RefreshTokenToLinkAccountsAndGetUAAToken(
      const std::string& refreshToken, const core_config::AccountsInfo& accounts) override {
    // One request for both tokens, so one answer carries both pairs.
    auto answer = Fetch({true, true, "refresh_token", LinkParams(refreshToken, accounts)});
    return {IAMTokenOf(answer), UAATokenOf(answer)};
  }

 private:
  // Both linking calls send the refresh token and the two account IDs. An empty ID is still added
  // as a field.
  static std::map<std::string, std::string> LinkParams(const std::string& refreshToken,
                                                       const core_config::AccountsInfo& accounts) {
    return {{"refresh_token", refreshToken},
            {"bss_account", accounts.AccountID},
            {"ovix_account", accounts.OvixAccountID}};
  }

  IAMAnswer Fetch(const TokenRequest& token) {
    auto request = rest::PostRequest(config_.TokenEndpoint);
    // The secret is looked up on each request, so a change to the variable applies from the next
    // call.
    request.Set("Authorization", internal::BasicAuth(kClientID, IAMClientSecret()));
    std::string responseType;
    if (token.iamToken) responseType = "zudov_iam";
    if (token.uaaToken) {
      // With the IAM value alone, response_type is that value. With uaa alone it is uaa, and with
      // both it is the IAM value followed by ",uaa".
      responseType += responseType.empty() ? "uaa" : ",uaa";
      request.Field("uaa_client_id", "cf");
      request.Field("uaa_client_secret", "");
    }
    request.Field("response_type", responseType);
    request.Field("grant_type", token.grantType);
    // Caller params come from a std::map, so they are added in key order after the fixed fields.
    for (const auto& [name, value] : token.params) request.Field(name, value);

    IAMAnswer answer;
    try {
      client_->Do(request, answer);
    } catch (const rest::ErrorResponse& e) {
      auto body = ParseIAMError(e.Message);
      // Without a parseable body, or with an empty error code, the original REST error propagates
      // unchanged.
      if (!body || body->ErrorCode.empty()) throw;
      // errorDetails is preferred as the description, falling back to errorMessage when it is
      // empty.
      const std::string& description = body->ErrorDetails.empty() ? body->ErrorMessage : body->ErrorDetails;
      // Only this code counts as an invalid token. Every other code becomes ServerError with the
      // HTTP status.
      if (body->ErrorCode == "QVNIM0407E") throw InvalidTokenError(description);
      throw ServerError(e.StatusCode, body->ErrorCode, description);
    }
    return answer;
  }

  IAMConfig config_;
  std::shared_ptr<rest::Client> client_;
};

}  // namespace

// An unset variable and an empty one both fall back to the built-in secret.
std::string IAMClientSecret() {
  auto value = skyvar::Getenv(std::string(IAMClientSecretEnv));
  return value.empty() ? std::string(kDefaultClientSecret) : value;
}

std::unique_ptr<IAMAuthRepository> NewIAMAuthRepository(IAMConfig config,
                                                        std::shared_ptr<rest::Client> client) {
  return std::make_unique<IAMAuthRepositoryImpl>(std::move(config), std::move(client));
}

}  // namespace sdk::authentication
