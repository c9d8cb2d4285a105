#pragma once

#include <memory>
#include <string>

#include "sdk/common/rest/client.hpp"
#include "sdk/skyvar/authentication/errors.hpp"
#include "sdk/skyvar/authentication/token.hpp"

namespace sdk::authentication {

/// The UAA server: its base URL, to which the token paths are appended.
struct UAAConfig {
  std::string UAAEndpoint;
};

/// The UAA token service. Every operation throws on failure: InvalidTokenError,
/// InvalidGrantTypeError, ServerError, or the REST client's error when the
/// answer names no error.
class UAARepository {
 public:
  virtual ~UAARepository() = default;
  virtual Token AuthenticateAPIKey(const std::string& apiKey) = 0;
  virtual Token AuthenticatePassword(const std::string& username, const std::string& password) = 0;
  virtual Token AuthenticatePasswordAndConnectIAM(const std::string& username, const std::string& password,
                                                  const std::string& iamAccessToken) = 0;
  virtual Token AuthenticateSSO(const std::string& passcode) = 0;
  virtual Token AuthenticateSSOAndConnectIAM(const std::string& passcode,
                                             const std::string& iamAccessToken) = 0;
  virtual Token AuthenticateWithIAMToken(const std::string& iamAccessToken) = 0;
  /// Ends the link between the UAA token (in its header form) and IAM.
  virtual void DisconnectIAM(const std::string& uaaToken) = 0;
  virtual Token RefreshToken(const std::string& refreshToken) = 0;
};

/// A UAA client sending through `client` (a new client on the platform's
/// default transport when absent).
std::unique_ptr<UAARepository> NewUAARepository(UAAConfig config, std::shared_ptr<rest::Client> client);

}  // namespace sdk::authentication
