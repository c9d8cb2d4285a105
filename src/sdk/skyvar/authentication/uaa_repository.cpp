/*
 * Implements the UAA token client. Each grant becomes a set of form fields, which Fetch posts to
 * the token path with Basic authentication as the cf client with an empty secret. Fetch decodes
 * the JSON answer into a Token. Send wraps every request and maps a UAA error body to
 * InvalidTokenError, InvalidGrantTypeError or ServerError. Other failures leave as the REST client
 * threw them.
 */
#include "sdk/skyvar/authentication/uaa_repository.hpp"

#include <map>

#include "sdk/skyvar/authentication/internal.hpp"

namespace sdk::authentication {
namespace {

using Fields = std::map<std::string, std::string>;

struct UAAAnswer {
  Token token;
};

// A null answer yields an empty Token. A non-object answer, or a member that is not text, becomes
// rest::DecodeError.
void from_json(const nlohmann::json& j, UAAAnswer& a) {
  if (j.is_null()) return;
  if (!j.is_object()) throw rest::DecodeError("token answer is not a JSON object");
  try {
    a.token.AccessToken = internal::StringMember(j, "access_token");
    a.token.TokenType = internal::StringMember(j, "token_type");
    a.token.RefreshToken = internal::StringMember(j, "refresh_token");
  } catch (const std::invalid_argument& e) {
    throw rest::DecodeError(e.what());
  }
}

class UAARepositoryImpl : public UAARepository {
 public:
  // A null client is replaced by a new one, so client_ is never null.
  UAARepositoryImpl(UAAConfig config, std::shared_ptr<rest::Client> client)
      : config_(std::move(config)), client_(client ? std::move(client) : rest::NewClient()) {}

  Token AuthenticateAPIKey(const std::string& apiKey) override {
    // An API key goes through the password grant with the fixed user name apikey.
    return Fetch({{"grant_type", "password"}, {"username", "apikey"}, {"password", apiKey}});
  }

  Token AuthenticatePassword(const std::string& username, const std::string& password) override {
    return Fetch({{"grant_type", "password"}, {"username", username}, {"password", password}});
  }

  Token AuthenticatePasswordAndConnectIAM(const std::string& username, const std::string& password,
                                          const std::string& iamAccessToken) override {
    return Fetch({{"grant_type", "password"},
                  {"username", username},
                  {"password", password},
                  {"connect_to_iam_token", iamAccessToken}});
  }

  Token AuthenticateSSO(const std::string& passcode) override {
    // SSO also uses the password grant, with a passcode in place of a user name and password.
    return Fetch({{"grant_type", "password"}, {"passcode", passcode}});
  }

  Token AuthenticateSSOAndConnectIAM(const std::string& passcode,
                                     const std::string& iamAccessToken) override {
    return Fetch(
        {{"grant_type", "password"}, {"passcode", passcode}, {"connect_to_iam_token", iamAccessToken}});
  }

  Token AuthenticateWithIAMToken(const std::string& iamAccessToken) override {
    return Fetch({{"grant_type", "iam_token"}, {"iam_token", iamAccessToken}});
  }

  void DisconnectIAM(const std::string& uaaToken) override {
    // Disconnect posts to its own path with the token text as the Authorization header and no form
    // fields. No answer body is decoded.
    auto request = rest::PostRequest(config_.UAAEndpoint + "/oauth/token/disconnect");
    request.Set("Authorization", uaaToken);
    Send([&] { client_->Do(request); });
  }

  Token RefreshToken(const std::string& refreshToken) override {
    return Fetch({{"grant_type", "refresh_token"}, {"refresh_token", refreshToken}});
  }

 private:
  Token Fetch(const Fields& fields) {
    auto request = rest::PostRequest(config_.UAAEndpoint + "/oauth/token");
    request.Set("Authorization", internal::BasicAuth("cf", ""));
    // An empty scope field is always sent, ahead of the grant's own fields.
    request.Field("scope", "");
    for (const auto& [name, value] : fields) request.Field(name, value);
    UAAAnswer answer;
    Send([&] { client_->Do(request, answer); });
    return answer.token;
  }

  // Runs one send and turns the server's error body into its error kind.
  template <class F>
  static void Send(F send) {
    try {
      send();
    } catch (const rest::ErrorResponse& e) {
      auto body = ParseUAAError(e.Message);
      // With no parseable body, or no error code in it, the original REST error is rethrown.
      if (!body || body->ErrorCode.empty()) throw;
      if (body->ErrorCode == "invalid_token") throw InvalidTokenError(body->Description);
      if (body->ErrorCode == "invalid_grant") throw InvalidGrantTypeError(body->Description);
      // Any other code keeps the HTTP status alongside the code and description.
      throw ServerError(e.StatusCode, body->ErrorCode, body->Description);
    }
  }

  UAAConfig config_;
  std::shared_ptr<rest::Client> client_;
};

}  // namespace

std::unique_ptr<UAARepository> NewUAARepository(UAAConfig config, std::shared_ptr<rest::Client> client) {
  return std::make_unique<UAARepositoryImpl>(std::move(config), std::move(client));
}

}  // namespace sdk::authentication
