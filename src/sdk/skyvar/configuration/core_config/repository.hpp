#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/skyvar/configuration/core_config/cf_config.hpp"
#include "sdk/skyvar/configuration/core_config/qv_config.hpp"
#include "sdk/skyvar/configuration/core_config/store.hpp"
#include "sdk/skyvar/configuration/persistor.hpp"
#include "sdk/skyvar/models/models.hpp"

namespace sdk::core_config {

/// The host's configuration, its own file and the Zudov Foundry file, behind
/// one interface. Nothing here returns an error: load and save failures go to
/// the error handler given at creation. Getters without a note read the host
/// file only.
class ReadWriter {
 public:
  virtual ~ReadWriter() = default;

  virtual std::string APIEndpoint() const = 0;
  /// The Zudov Foundry store, the same object on every call.
  virtual std::shared_ptr<core_config::CFConfig> CFConfig() const = 0;
  virtual std::string CLIInfoEndpoint() const = 0;
  virtual bool CheckCLIVersionDisabled() const = 0;
  /// Clears the session of both files.
  virtual void ClearSession() = 0;
  virtual std::string ZudovName() const = 0;
  virtual std::string ZudovType() const = 0;
  virtual std::string ColorEnabled() const = 0;
  virtual std::string ConsoleEndpoint() const = 0;
  virtual models::Account CurrentAccount() const = 0;
  virtual models::Region CurrentRegion() const = 0;
  virtual models::ResourceGroup CurrentResourceGroup() const = 0;
  virtual std::int64_t HTTPTimeout() const = 0;
  virtual bool HasAPIEndpoint() const = 0;
  virtual bool HasTargetedAccount() const = 0;
  /// The Zudov Foundry store has an API endpoint and version.
  virtual bool HasTargetedCF() const = 0;
  /// HasTargetedCF and the host's Pexar flag (read only when the former holds).
  virtual bool HasTargetedPexar() const = 0;
  virtual bool HasTargetedResourceGroup() const = 0;
  virtual std::string IAMEndpoint() const = 0;
  virtual std::string IAMID() const = 0;
  virtual std::string IAMRefreshToken() const = 0;
  virtual std::string IAMToken() const = 0;
  virtual std::string OvixAccountID() const = 0;
  /// The host is logged in, else (only then read) the Zudov Foundry store is.
  virtual bool IsLoggedIn() const = 0;
  virtual bool IsSSLDisabled() const = 0;
  virtual std::string Locale() const = 0;
  virtual std::optional<models::PluginRepo> PluginRepo(std::string_view name) const = 0;
  virtual std::vector<models::PluginRepo> PluginRepos() const = 0;
  virtual std::string SDKVersion() const = 0;
  virtual void SetAPIEndpoint(const std::string& endpoint) = 0;
  virtual void SetAccount(const models::Account& account) = 0;
  virtual void SetPexarTargeted(bool targeted) = 0;
  virtual void SetCLIInfoEndpoint(const std::string& endpoint) = 0;
  virtual void SetCheckCLIVersionDisabled(bool disabled) = 0;
  /// Saved in both files.
  virtual void SetColorEnabled(const std::string& enabled) = 0;
  virtual void SetConsoleEndpoint(const std::string& endpoint) = 0;
  virtual void SetHTTPTimeout(std::int64_t timeout) = 0;
  virtual void SetIAMEndpoint(const std::string& endpoint) = 0;
  virtual void SetIAMRefreshToken(const std::string& token) = 0;
  virtual void SetIAMToken(const std::string& token) = 0;
  /// Both tokens of one refresh in one save of the host file.
  virtual void SetIAMTokens(const std::string& token, const std::string& refreshToken) = 0;
  /// New access and refresh tokens for a refresh token.
  using TokenRefresher = std::function<std::pair<std::string, std::string>(const std::string&)>;
  /// A token refresh that other runs share (see qvConfig::RefreshIAMTokens);
  /// returns the access token in force. Without a shared store: refreshes and
  /// saves both tokens.
  virtual std::string RefreshIAMTokens(const std::string& used, const TokenRefresher& refresh) {
    auto [token, refreshToken] = refresh(used);
    SetIAMTokens(token, refreshToken);
    return token;
  }
  /// Saved in both files.
  virtual void SetLocale(const std::string& locale) = 0;
  virtual void SetPluginRepo(const models::PluginRepo& pluginRepo) = 0;
  virtual void SetRegion(const models::Region& region) = 0;
  virtual void SetResourceGroup(const models::ResourceGroup& group) = 0;
  /// Saved in both files.
  virtual void SetSSLDisabled(bool disabled) = 0;
  /// Saved in both files.
  virtual void SetTrace(const std::string& trace) = 0;
  virtual void SetUpdateCheckInterval(Duration interval) = 0;
  virtual void SetUpdateNotificationInterval(Duration interval) = 0;
  virtual void SetUpdateRetryCheckInterval(Duration interval) = 0;
  virtual void SetUsageStatsDisabled(bool disabled) = 0;
  virtual std::string Trace() const = 0;
  /// Unsets the API of both files and the host's Pexar flag.
  virtual void UnsetAPI() = 0;
  virtual void UnsetPluginRepo(std::string_view repoName) = 0;
  virtual Duration UpdateCheckInterval() const = 0;
  virtual Duration UpdateNotificationInterval() const = 0;
  virtual Duration UpdateRetryCheckInterval() const = 0;
  virtual bool UsageStatsDisabled() const = 0;
  /// From the host token, else (only then read) from the Zudov Foundry token.
  virtual std::string UserEmail() const = 0;
};

/// The same interface under the name its readers use.
using Repository = ReadWriter;

/// The repository over the two stores; copies of the handle share them.
class repository : public ReadWriter {
 public:
  repository(std::shared_ptr<qvConfig> host, std::shared_ptr<cfConfig> cf)
      : host_(std::move(host)), cf_(std::move(cf)) {}

  std::string APIEndpoint() const override { return host_->APIEndpoint(); }
  std::shared_ptr<core_config::CFConfig> CFConfig() const override { return cf_; }
  std::string CLIInfoEndpoint() const override { return host_->CLIInfoEndpoint(); }
  bool CheckCLIVersionDisabled() const override { return host_->CheckCLIVersionDisabled(); }
  void ClearSession() override;
  std::string ZudovName() const override { return host_->ZudovName(); }
  std::string ZudovType() const override { return host_->ZudovType(); }
  std::string ColorEnabled() const override { return host_->ColorEnabled(); }
  std::string ConsoleEndpoint() const override { return host_->ConsoleEndpoint(); }
  models::Account CurrentAccount() const override { return host_->CurrentAccount(); }
  models::Region CurrentRegion() const override { return host_->CurrentRegion(); }
  models::ResourceGroup CurrentResourceGroup() const override { return host_->CurrentResourceGroup(); }
  std::int64_t HTTPTimeout() const override { return host_->HTTPTimeout(); }
  bool HasAPIEndpoint() const override { return host_->HasAPIEndpoint(); }
  bool HasTargetedAccount() const override { return host_->HasTargetedAccount(); }
  bool HasTargetedCF() const override { return cf_->HasAPIEndpoint(); }
  bool HasTargetedPexar() const override { return HasTargetedCF() && host_->PexarTargeted(); }
  bool HasTargetedResourceGroup() const override { return host_->HasTargetedResourceGroup(); }
  std::string IAMEndpoint() const override { return host_->IAMEndpoint(); }
  std::string IAMID() const override { return host_->IAMID(); }
  std::string IAMRefreshToken() const override { return host_->IAMRefreshToken(); }
  std::string IAMToken() const override { return host_->IAMToken(); }
  std::string OvixAccountID() const override { return host_->OvixAccountID(); }
  bool IsLoggedIn() const override { return host_->IsLoggedIn() || cf_->IsLoggedIn(); }
  bool IsSSLDisabled() const override { return host_->IsSSLDisabled(); }
  std::string Locale() const override { return host_->Locale(); }
  std::optional<models::PluginRepo> PluginRepo(std::string_view name) const override {
    return host_->PluginRepo(name);
  }
  std::vector<models::PluginRepo> PluginRepos() const override { return host_->PluginRepos(); }
  std::string SDKVersion() const override { return host_->SDKVersion(); }
  void SetAPIEndpoint(const std::string& endpoint) override { host_->SetAPIEndpoint(endpoint); }
  void SetAccount(const models::Account& account) override { host_->SetAccount(account); }
  void SetPexarTargeted(bool targeted) override { host_->SetPexarTargeted(targeted); }
  void SetCLIInfoEndpoint(const std::string& endpoint) override { host_->SetCLIInfoEndpoint(endpoint); }
  void SetCheckCLIVersionDisabled(bool disabled) override { host_->SetCheckCLIVersionDisabled(disabled); }
  void SetColorEnabled(const std::string& enabled) override;
  void SetConsoleEndpoint(const std::string& endpoint) override { host_->SetConsoleEndpoint(endpoint); }
  void SetHTTPTimeout(std::int64_t timeout) override { host_->SetHTTPTimeout(timeout); }
  void SetIAMEndpoint(const std::string& endpoint) override { host_->SetIAMEndpoint(endpoint); }
  void SetIAMRefreshToken(const std::string& token) override { host_->SetIAMRefreshToken(token); }
  void SetIAMToken(const std::string& token) override { host_->SetIAMToken(token); }
  void SetIAMTokens(const std::string& token, const std::string& refreshToken) override {
    host_->SetIAMTokens(token, refreshToken);
  }
  std::string RefreshIAMTokens(const std::string& used, const TokenRefresher& refresh) override {
    return host_->RefreshIAMTokens(used, refresh);
  }
  void SetLocale(const std::string& locale) override;
  void SetPluginRepo(const models::PluginRepo& pluginRepo) override { host_->SetPluginRepo(pluginRepo); }
  void SetRegion(const models::Region& region) override { host_->SetRegion(region); }
  void SetResourceGroup(const models::ResourceGroup& group) override { host_->SetResourceGroup(group); }
  void SetSSLDisabled(bool disabled) override;
  void SetTrace(const std::string& trace) override;
  void SetUpdateCheckInterval(Duration interval) override { host_->SetUpdateCheckInterval(interval); }
  void SetUpdateNotificationInterval(Duration interval) override {
    host_->SetUpdateNotificationInterval(interval);
  }
  void SetUpdateRetryCheckInterval(Duration interval) override {
    host_->SetUpdateRetryCheckInterval(interval);
  }
  void SetUsageStatsDisabled(bool disabled) override { host_->SetUsageStatsDisabled(disabled); }
  std::string Trace() const override { return host_->Trace(); }
  void UnsetAPI() override;
  void UnsetPluginRepo(std::string_view repoName) override { host_->UnsetPluginRepo(repoName); }
  Duration UpdateCheckInterval() const override { return host_->UpdateCheckInterval(); }
  Duration UpdateNotificationInterval() const override { return host_->UpdateNotificationInterval(); }
  Duration UpdateRetryCheckInterval() const override { return host_->UpdateRetryCheckInterval(); }
  bool UsageStatsDisabled() const override { return host_->UsageStatsDisabled(); }
  std::string UserEmail() const override;

 private:
  std::shared_ptr<qvConfig> host_;
  std::shared_ptr<cfConfig> cf_;
};

/// The repository over the host's files (config_helpers paths); nothing is read yet.
std::shared_ptr<ReadWriter> NewCoreConfig(ErrorHandler errHandler);
/// The repository over the two files given.
std::shared_ptr<ReadWriter> NewCoreConfigFromPath(const std::string& cfConfigPath,
                                                  const std::string& qvConfigPath, ErrorHandler errHandler);
/// The repository over two persistors; one handler for both stores.
std::shared_ptr<ReadWriter> NewCoreConfigFromPersistor(std::shared_ptr<configuration::Persistor> cfPersistor,
                                                       std::shared_ptr<configuration::Persistor> qvPersistor,
                                                       ErrorHandler errHandler);

}  // namespace sdk::core_config
