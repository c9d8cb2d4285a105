#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/skyvar/configuration/core_config/store.hpp"
#include "sdk/skyvar/configuration/persistor.hpp"
#include "sdk/skyvar/models/models.hpp"
#include "support/json_writer.hpp"

namespace sdk::core_config {

/// A duration in a configuration file: a signed count of nanoseconds.
using Duration = std::chrono::nanoseconds;

/// The host configuration file, keys in this order, none left out.
class QVConfigData : public configuration::DataInterface {
 public:
  static constexpr const char* kWhat = "host configuration";

  std::string APIEndpoint;
  std::string ConsoleEndpoint;
  std::string Region;
  std::string RegionID;  ///< customer:deployment:region
  std::string RegionType;
  std::string IAMEndpoint;
  std::string IAMToken;  ///< may carry its token type and a blank in front
  std::string IAMRefreshToken;
  models::Account Account;
  models::ResourceGroup ResourceGroup;
  bool PexarTargeted = false;
  std::optional<std::vector<models::PluginRepo>> PluginRepos;
  bool SSLDisabled = false;
  std::string Locale;
  std::string Trace;
  std::string ColorEnabled;
  std::int64_t HTTPTimeout = 0;
  std::string CLIInfoEndpoint;
  bool CheckCLIVersionDisabled = false;
  bool UsageStatsDisabled = false;
  std::string SDKVersion;  ///< runtime version stamped by the last ordinary save
  Duration UpdateCheckInterval{0};
  Duration UpdateRetryCheckInterval{0};
  Duration UpdateNotificationInterval{0};

  /// Two-blank-indented JSON, keys in declared order.
  std::string Marshal() const override;
  /// Fills the fields from the file (missing keys and nulls leave a field as
  /// it is), then takes every top-level key of the file as the key map. Blank
  /// text and null are an empty file. Throws DecodeError.
  void Unmarshal(std::string_view bytes) override;

  /// The record's JSON form, the same keys and values Marshal writes.
  support::json::Value ToJson() const;
  /// The stamp of an ordinary save: the runtime version.
  void PrepareSave();
  std::optional<std::string> SaveRefusal() const { return std::nullopt; }

 private:
  template <class>
  friend class recordStore;
  raw raw_;
  bool rawFromFile_ = false;
};

/// An empty host record with an empty key map.
QVConfigData NewQVConfigData();

/// The host configuration store. Getters take the read lock, setters the
/// write lock across the change and the whole-file save; load and save
/// failures go to the error handler, never to the caller.
class qvConfig : private recordStore<QVConfigData> {
 public:
  qvConfig(std::shared_ptr<configuration::Persistor> persistor, ErrorHandler onError);

  std::string APIEndpoint() const;
  bool HasAPIEndpoint() const;
  std::string ConsoleEndpoint() const;
  models::Region CurrentRegion() const;
  /// "skyvar", "staging", another cloud's name, or "" (from the region id).
  std::string ZudovName() const;
  std::string ZudovType() const;
  std::string IAMEndpoint() const;
  std::string IAMToken() const;
  std::string IAMRefreshToken() const;
  bool IsLoggedIn() const;
  std::string UserEmail() const;
  std::string IAMID() const;
  std::string OvixAccountID() const;
  models::Account CurrentAccount() const;
  bool HasTargetedAccount() const;
  models::ResourceGroup CurrentResourceGroup() const;
  bool HasTargetedResourceGroup() const;
  bool PexarTargeted() const;
  std::vector<models::PluginRepo> PluginRepos() const;
  /// The first repository whose name equals `name` under case folding.
  std::optional<models::PluginRepo> PluginRepo(std::string_view name) const;
  bool IsSSLDisabled() const;
  std::string Locale() const;
  std::string Trace() const;
  std::string ColorEnabled() const;
  std::int64_t HTTPTimeout() const;
  std::string CLIInfoEndpoint() const;
  bool CheckCLIVersionDisabled() const;
  bool UsageStatsDisabled() const;
  std::string SDKVersion() const;
  Duration UpdateCheckInterval() const;
  Duration UpdateRetryCheckInterval() const;
  Duration UpdateNotificationInterval() const;

  void SetAPIEndpoint(const std::string& endpoint);
  void SetConsoleEndpoint(const std::string& endpoint);
  void SetRegion(const models::Region& region);
  void SetIAMEndpoint(const std::string& endpoint);
  /// Token save: keys the record does not declare stay in the file.
  void SetIAMToken(const std::string& token);
  /// Token save: keys the record does not declare stay in the file.
  void SetIAMRefreshToken(const std::string& token);
  /// Both tokens of one refresh in one token save, so the file never pairs a
  /// new access token with an old refresh token.
  void SetIAMTokens(const std::string& token, const std::string& refreshToken);
  /// A token refresh that concurrent runs and the host can share. Under the
  /// file's advisory lock the file is read again; when its refresh token is
  /// no longer `used` (the one this run knows), another process has refreshed
  /// and the stored tokens are taken as they are. Otherwise `refresh(used)`
  /// returns the new access and refresh tokens, and only those two keys of the
  /// file as just read are changed. Returns the access token now in force.
  std::string RefreshIAMTokens(
      const std::string& used,
      const std::function<std::pair<std::string, std::string>(const std::string&)>& refresh);
  void SetAccount(const models::Account& account);
  void SetResourceGroup(const models::ResourceGroup& group);
  void SetPexarTargeted(bool targeted);
  /// Appends, even when a repository of that name exists.
  void SetPluginRepo(const models::PluginRepo& pluginRepo);
  /// Removes the first repository whose lower-case name matches; saves either way.
  void UnsetPluginRepo(std::string_view repoName);
  void SetSSLDisabled(bool disabled);
  void SetLocale(const std::string& locale);
  void SetTrace(const std::string& trace);
  void SetColorEnabled(const std::string& enabled);
  void SetHTTPTimeout(std::int64_t timeout);
  void SetCLIInfoEndpoint(const std::string& endpoint);
  void SetCheckCLIVersionDisabled(bool disabled);
  void SetUsageStatsDisabled(bool disabled);
  void SetUpdateCheckInterval(Duration interval);
  void SetUpdateRetryCheckInterval(Duration interval);
  void SetUpdateNotificationInterval(Duration interval);

  /// Empties both IAM tokens, the account and the resource group.
  void ClearSession();
  /// Empties the endpoints and the region.
  void UnsetAPI();
};

/// A host store over `persistor`; nothing is read until first use.
std::shared_ptr<qvConfig> createSkyvarConfigFromPersistor(std::shared_ptr<configuration::Persistor> persistor,
                                                          ErrorHandler onError);

}  // namespace sdk::core_config
