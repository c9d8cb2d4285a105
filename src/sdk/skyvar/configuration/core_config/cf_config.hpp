#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/skyvar/configuration/core_config/store.hpp"
#include "sdk/skyvar/configuration/persistor.hpp"
#include "sdk/skyvar/models/models.hpp"
#include "support/json_writer.hpp"

namespace sdk::core_config {

/// The only layout of the Zudov Foundry configuration file this store reads.
inline constexpr std::int64_t kCFConfigVersion = 3;

/// Where a new Zudov Foundry configuration points for community plug-ins.
inline constexpr const char* kCFCommunityPluginRepoURL = "https://plugins.zudovfoundry.org";

/// The Zudov Foundry configuration file, keys in this order, none left out.
class CFConfigData : public configuration::DataInterface {
 public:
  static constexpr const char* kWhat = "Zudov Foundry configuration";

  std::int64_t ConfigVersion = 0;  ///< written as 3 whatever it holds
  std::string Target;
  std::string APIVersion;
  std::string AuthorizationEndpoint;
  std::string LoggregatorEndpoint;
  std::string DopplerEndpoint;
  std::string UaaEndpoint;
  std::string RoutingAPIEndpoint;
  std::string AccessToken;
  std::string RefreshToken;
  std::string UAAOAuthClient;
  std::string UAAOAuthClientSecret;
  std::string SSHOAuthClient;
  models::OrganizationFields OrganizationFields;
  models::SpaceFields SpaceFields;
  bool SSLDisabled = false;
  std::uint64_t AsyncTimeout = 0;
  std::string Trace;
  std::string ColorEnabled;
  std::string Locale;
  std::optional<std::vector<models::PluginRepo>> PluginRepos;
  std::string MinCLIVersion;
  std::string MinRecommendedCLIVersion;

  /// Two-blank-indented JSON, keys in declared order, "ConfigVersion" 3.
  std::string Marshal() const override;
  /// Fills the fields from the file (missing keys and nulls leave a field as
  /// it is). A file of another configuration version (a missing one counts as
  /// 0) reads as an empty record and is marked so it is never saved over.
  /// Blank text and null are an empty file. Throws DecodeError.
  void Unmarshal(std::string_view bytes) override;

  /// The record's JSON form, the same keys and values Marshal writes.
  support::json::Value ToJson() const;
  /// The stamp of an ordinary save: the configuration version.
  void PrepareSave() { ConfigVersion = kCFConfigVersion; }
  /// Set when the file on disk has another configuration version.
  std::optional<std::string> SaveRefusal() const;

 private:
  template <class>
  friend class recordStore;
  raw raw_;
  bool rawFromFile_ = false;
  std::optional<std::int64_t> foreignVersion_;
};

/// A new record: OAuth client "cf", everything else empty.
CFConfigData NewCFConfigData();

/// The Zudov Foundry configuration as a plug-in sees it.
class CFConfig {
 public:
  virtual ~CFConfig() = default;
  virtual std::string APIEndpoint() const = 0;
  virtual std::string APIVersion() const = 0;
  virtual std::string AuthenticationEndpoint() const = 0;
  virtual void ClearSession() = 0;
  virtual models::OrganizationFields CurrentOrganization() const = 0;
  virtual models::SpaceFields CurrentSpace() const = 0;
  virtual std::string DopplerEndpoint() const = 0;
  /// Both the target and its API version are known.
  virtual bool HasAPIEndpoint() const = 0;
  virtual bool HasTargetedOrganization() const = 0;
  virtual bool HasTargetedSpace() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::string LoggregatorEndpoint() const = 0;
  virtual std::string MinCFCLIVersion() const = 0;
  virtual std::string MinRecommendedCFCLIVersion() const = 0;
  virtual std::string RoutingAPIEndpoint() const = 0;
  virtual std::string SSHOAuthClient() const = 0;
  virtual void SetAPIEndpoint(const std::string& endpoint) = 0;
  virtual void SetAPIVersion(const std::string& version) = 0;
  virtual void SetAuthenticationEndpoint(const std::string& endpoint) = 0;
  virtual void SetDopplerEndpoint(const std::string& endpoint) = 0;
  virtual void SetLoggregatorEndpoint(const std::string& endpoint) = 0;
  virtual void SetMinCFCLIVersion(const std::string& version) = 0;
  virtual void SetMinRecommendedCFCLIVersion(const std::string& version) = 0;
  virtual void SetOrganization(const models::OrganizationFields& org) = 0;
  virtual void SetRoutingAPIEndpoint(const std::string& endpoint) = 0;
  virtual void SetSSHOAuthClient(const std::string& client) = 0;
  virtual void SetSpace(const models::SpaceFields& space) = 0;
  virtual void SetUAAEndpoint(const std::string& endpoint) = 0;
  /// Token save: keys the record does not declare stay in the file.
  virtual void SetUAARefreshToken(const std::string& token) = 0;
  /// Token save: keys the record does not declare stay in the file.
  virtual void SetUAAToken(const std::string& token) = 0;
  /// Both tokens of one refresh in one token save.
  virtual void SetUAATokens(const std::string& token, const std::string& refreshToken) = 0;
  virtual std::string UAAEndpoint() const = 0;
  virtual std::string UAARefreshToken() const = 0;
  virtual std::string UAAToken() const = 0;
  /// Empties the API version and every endpoint.
  virtual void UnsetAPI() = 0;
  virtual std::string UserEmail() const = 0;
  virtual std::string UserGUID() const = 0;
  virtual std::string Username() const = 0;
};

/// The Zudov Foundry configuration store: locking, loading and saving as the
/// host store.
class cfConfig : public CFConfig, private recordStore<CFConfigData> {
 public:
  cfConfig(std::shared_ptr<configuration::Persistor> persistor, CFConfigData data, ErrorHandler onError);

  std::string APIEndpoint() const override;
  std::string APIVersion() const override;
  std::string AuthenticationEndpoint() const override;
  void ClearSession() override;
  models::OrganizationFields CurrentOrganization() const override;
  models::SpaceFields CurrentSpace() const override;
  std::string DopplerEndpoint() const override;
  bool HasAPIEndpoint() const override;
  bool HasTargetedOrganization() const override;
  bool HasTargetedSpace() const override;
  bool IsLoggedIn() const override;
  std::string LoggregatorEndpoint() const override;
  std::string MinCFCLIVersion() const override;
  std::string MinRecommendedCFCLIVersion() const override;
  std::string RoutingAPIEndpoint() const override;
  std::string SSHOAuthClient() const override;
  void SetAPIEndpoint(const std::string& endpoint) override;
  void SetAPIVersion(const std::string& version) override;
  void SetAuthenticationEndpoint(const std::string& endpoint) override;
  void SetDopplerEndpoint(const std::string& endpoint) override;
  void SetLoggregatorEndpoint(const std::string& endpoint) override;
  void SetMinCFCLIVersion(const std::string& version) override;
  void SetMinRecommendedCFCLIVersion(const std::string& version) override;
  void SetOrganization(const models::OrganizationFields& org) override;
  void SetRoutingAPIEndpoint(const std::string& endpoint) override;
  void SetSSHOAuthClient(const std::string& client) override;
  void SetSpace(const models::SpaceFields& space) override;
  void SetUAAEndpoint(const std::string& endpoint) override;
  void SetUAARefreshToken(const std::string& token) override;
  void SetUAAToken(const std::string& token) override;
  void SetUAATokens(const std::string& token, const std::string& refreshToken) override;
  std::string UAAEndpoint() const override;
  std::string UAARefreshToken() const override;
  std::string UAAToken() const override;
  void UnsetAPI() override;
  std::string UserEmail() const override;
  std::string UserGUID() const override;
  std::string Username() const override;

  // The settings the repository keeps in both files.
  bool IsSSLDisabled() const;
  std::string Trace() const;
  std::string ColorEnabled() const;
  std::string Locale() const;
  void SetSSLDisabled(bool sslDisabled);
  void SetTrace(const std::string& trace);
  void SetColorEnabled(const std::string& colorEnabled);
  void SetLocale(const std::string& locale);
};

/// A Zudov Foundry store over `persistor`. When the file does not exist yet
/// the record gets the community plug-in repository; nothing is read.
std::shared_ptr<cfConfig> createCFConfigFromPersistor(std::shared_ptr<configuration::Persistor> persistor,
                                                      ErrorHandler errHandler);

}  // namespace sdk::core_config
