#include <stdexcept>
#include <string>
#include <utility>

#include "sdk/common/rest/client.hpp"
#include "sdk/plugin/plugin_context.hpp"
#include "sdk/skyvar/authentication/iam_auth_repository.hpp"
#include "sdk/skyvar/authentication/uaa_repository.hpp"
#include "sdk/skyvar/env.hpp"

// Token refreshes go over a client of their own on the default transport:
// token traffic is never traced.
namespace sdk::plugin {

std::string pluginContext::RefreshIAMToken() {
  std::string endpoint = skyvar::Getenv("IAM_ENDPOINT");
  if (endpoint.empty()) endpoint = repository_->IAMEndpoint();
  if (endpoint.empty()) throw std::runtime_error("IAM endpoint is not set");

  auto client = authentication::NewIAMAuthRepository({endpoint + "/identity/token"}, rest::NewClient());
  // Both tokens are saved at once: a rotated refresh token must never be lost
  // while the access token it belongs to is kept, or the other way round. The
  // store re-reads the file under its lock, so the host's own writes survive,
  // and a run that finds another one has refreshed takes its tokens.
  return repository_->RefreshIAMTokens(repository_->IAMRefreshToken(), [&](const std::string& refreshToken) {
    auto token = client->RefreshToken(refreshToken);
    return std::pair{token.TokenText(), token.RefreshToken};
  });
}

std::string cfConfigWrapper::RefreshUAAToken() {
  if (!cfConfig_->HasAPIEndpoint()) throw std::runtime_error("ZudovFoundry API endpoint is not set");

  auto client = authentication::NewUAARepository({cfConfig_->AuthenticationEndpoint()}, rest::NewClient());
  auto token = client->RefreshToken(cfConfig_->UAARefreshToken());
  std::string text = token.TokenText();
  cfConfig_->SetUAATokens(text, token.RefreshToken);
  return text;
}

}  // namespace sdk::plugin
