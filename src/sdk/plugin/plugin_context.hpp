#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/plugin/plugin_config.hpp"
#include "sdk/skyvar/configuration/core_config/repository.hpp"
#include "sdk/skyvar/env.hpp"
#include "sdk/skyvar/models/models.hpp"

// The plug-in's one view of the host's state. Answers are read afresh on
// every call from the environment or from the configuration stores, which
// load their files once on first use; read operations never throw errors of
// their own (a file that cannot be loaded aborts through the stores' handler).
namespace sdk::plugin {

/// The Zudov Foundry side of the host's state.
class CFContext {
 public:
  virtual ~CFContext() = default;
  virtual std::string APIEndpoint() const = 0;
  virtual std::string APIVersion() const = 0;
  virtual models::OrganizationFields CurrentOrganization() const = 0;
  virtual models::SpaceFields CurrentSpace() const = 0;
  virtual std::string DopplerEndpoint() const = 0;
  virtual bool HasAPIEndpoint() const = 0;
  virtual bool HasTargetedOrganization() const = 0;
  virtual bool HasTargetedSpace() const = 0;
  virtual bool IsLoggedIn() const = 0;
  /// Exchanges the stored UAA refresh token for new tokens, stores both and
  /// returns the new token's header form. Throws when no API endpoint is
  /// targeted or the token service refuses; the stored tokens then stay.
  virtual std::string RefreshUAAToken() = 0;
  virtual std::string UAAEndpoint() const = 0;
  virtual std::string UAARefreshToken() const = 0;
  virtual std::string UAAToken() const = 0;
  virtual std::string UserEmail() const = 0;
  virtual std::string UserGUID() const = 0;
  virtual std::string Username() const = 0;
};

/// The host's state as a plug-in sees it.
class PluginContext {
 public:
  virtual ~PluginContext() = default;
  /// The host's endpoint when a runtime of 0.1.1 or later wrote its file, else the Foundry one.
  virtual std::string APIEndpoint() const = 0;
  /// The Zudov Foundry view, the same object on every call.
  virtual CFContext& CF() = 0;
  /// The host's command name from the environment; "" when unset.
  virtual std::string CLIName() const = 0;
  virtual std::string ZudovName() const = 0;
  virtual std::string ZudovType() const = 0;
  /// The colour setting: the environment's when non-empty, else the host's.
  virtual std::string ColorEnabled() const = 0;
  /// The namespace the host runs the plug-in under, from the environment; "" when unset.
  virtual std::string CommandNamespace() const = 0;
  virtual std::string ConsoleEndpoint() const = 0;
  virtual models::Account CurrentAccount() const = 0;
  virtual models::Region CurrentRegion() const = 0;
  virtual models::ResourceGroup CurrentResourceGroup() const = 0;
  virtual std::int64_t HTTPTimeout() const = 0;
  virtual bool HasAPIEndpoint() const = 0;
  virtual bool HasTargetedAccount() const = 0;
  virtual bool HasTargetedCF() const = 0;
  virtual bool HasTargetedResourceGroup() const = 0;
  virtual std::string IAMEndpoint() const = 0;
  virtual std::string IAMRefreshToken() const = 0;
  /// The stored token text; after a refresh, the token type, a blank and the access token.
  virtual std::string IAMToken() const = 0;
  virtual std::string OvixAccountID() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual bool IsSSLDisabled() const = 0;
  virtual std::string Locale() const = 0;
  /// The plug-in's own settings file, the same object on every call.
  virtual ::sdk::plugin::PluginConfig& PluginConfig() = 0;
  virtual std::string PluginDirectory() const = 0;
  /// Exchanges the stored IAM refresh token for new tokens, stores both and
  /// returns the new token's header form. The IAM endpoint is IAM_ENDPOINT
  /// when non-empty, else the host's. Throws when there is no endpoint or the
  /// token service refuses; the stored tokens then stay as they were.
  virtual std::string RefreshIAMToken() = 0;
  /// The trace setting: the environment's when non-empty, else the host's.
  virtual std::string Trace() const = 0;
  virtual std::string UserEmail() const = 0;
  virtual bool VersionCheckEnabled() const = 0;
};

/// The Zudov Foundry view over the repository's Foundry store.
class cfConfigWrapper : public CFContext {
 public:
  explicit cfConfigWrapper(std::shared_ptr<core_config::CFConfig> cfConfig)
      : cfConfig_(std::move(cfConfig)) {}

  std::string APIEndpoint() const override { return cfConfig_->APIEndpoint(); }
  std::string APIVersion() const override { return cfConfig_->APIVersion(); }
  models::OrganizationFields CurrentOrganization() const override { return cfConfig_->CurrentOrganization(); }
  models::SpaceFields CurrentSpace() const override { return cfConfig_->CurrentSpace(); }
  std::string DopplerEndpoint() const override { return cfConfig_->DopplerEndpoint(); }
  bool HasAPIEndpoint() const override { return cfConfig_->HasAPIEndpoint(); }
  bool HasTargetedOrganization() const override { return cfConfig_->HasTargetedOrganization(); }
  bool HasTargetedSpace() const override { return cfConfig_->HasTargetedSpace(); }
  bool IsLoggedIn() const override { return cfConfig_->IsLoggedIn(); }
  std::string RefreshUAAToken() override;
  std::string UAAEndpoint() const override { return cfConfig_->UAAEndpoint(); }
  std::string UAARefreshToken() const override { return cfConfig_->UAARefreshToken(); }
  std::string UAAToken() const override { return cfConfig_->UAAToken(); }
  std::string UserEmail() const override { return cfConfig_->UserEmail(); }
  std::string UserGUID() const override { return cfConfig_->UserGUID(); }
  std::string Username() const override { return cfConfig_->Username(); }

 private:
  std::shared_ptr<core_config::CFConfig> cfConfig_;
};

/// The plug-in context over the configuration repository and the plug-in's directory.
class pluginContext : public PluginContext {
 public:
  pluginContext(std::shared_ptr<core_config::ReadWriter> repository, std::string pluginPath);

  std::string APIEndpoint() const override;
  CFContext& CF() override { return cfConfig_; }
  std::string CLIName() const override { return skyvar::EnvCLIName.Get(); }
  std::string ZudovName() const override { return repository_->ZudovName(); }
  std::string ZudovType() const override { return repository_->ZudovType(); }
  std::string ColorEnabled() const override;
  std::string CommandNamespace() const override { return skyvar::EnvPluginNamespace.Get(); }
  std::string ConsoleEndpoint() const override { return repository_->ConsoleEndpoint(); }
  models::Account CurrentAccount() const override { return repository_->CurrentAccount(); }
  models::Region CurrentRegion() const override { return repository_->CurrentRegion(); }
  models::ResourceGroup CurrentResourceGroup() const override { return repository_->CurrentResourceGroup(); }
  std::int64_t HTTPTimeout() const override { return repository_->HTTPTimeout(); }
  bool HasAPIEndpoint() const override { return !APIEndpoint().empty(); }
  bool HasTargetedAccount() const override { return repository_->HasTargetedAccount(); }
  bool HasTargetedCF() const override { return repository_->CFConfig()->HasAPIEndpoint(); }
  bool HasTargetedResourceGroup() const override { return repository_->HasTargetedResourceGroup(); }
  std::string IAMEndpoint() const override { return repository_->IAMEndpoint(); }
  std::string IAMRefreshToken() const override { return repository_->IAMRefreshToken(); }
  std::string IAMToken() const override { return repository_->IAMToken(); }
  std::string OvixAccountID() const override { return repository_->OvixAccountID(); }
  bool IsLoggedIn() const override { return repository_->IsLoggedIn(); }
  bool IsSSLDisabled() const override { return repository_->IsSSLDisabled(); }
  std::string Locale() const override { return repository_->Locale(); }
  ::sdk::plugin::PluginConfig& PluginConfig() override { return *pluginConfig_; }
  std::string PluginDirectory() const override { return pluginPath_; }
  std::string RefreshIAMToken() override;
  std::string Trace() const override;
  std::string UserEmail() const override { return repository_->UserEmail(); }
  bool VersionCheckEnabled() const override { return !repository_->CheckCLIVersionDisabled(); }

 private:
  std::shared_ptr<core_config::ReadWriter> repository_;
  cfConfigWrapper cfConfig_;
  std::unique_ptr<pluginConfig> pluginConfig_;
  std::string pluginPath_;
};

/// The context over `repository`, with the plug-in's settings in
/// `pluginDirectory`/config.json. Nothing is read yet.
std::unique_ptr<PluginContext> createPluginContext(const std::string& pluginDirectory,
                                                   std::shared_ptr<core_config::ReadWriter> repository);

/// Compares dotted versions part by part as whole numbers; a missing part or
/// one that is not a decimal number counts as 0. Returns -1, 0 or 1.
int compareVersion(const std::string& first, const std::string& second);

/// The environment pair's value when non-empty, else the configuration's.
std::string envOrConfig(const skyvar::Env& env, const std::string& configValue);

}  // namespace sdk::plugin
