/*
 * Keeps the CF configuration file. CFConfigData reads and writes its JSON in a fixed key order and
 * refuses files of another configuration version. cfConfig exposes each field through
 * recordStore's read, write and writeRaw. Ordinary setters save the whole record. Token setters
 * pass the field together with its JSON key, so undeclared keys in the file survive.
 */
#include "sdk/skyvar/configuration/core_config/cf_config.hpp"

#include <fmt/format.h>

#include "sdk/skyvar/configuration/core_config/record_json.hpp"
#include "sdk/skyvar/configuration/core_config/token_info.hpp"

namespace sdk::core_config {

std::string CFConfigData::Marshal() const {
  return support::json::Indent(ToJson(), 2);
}

void CFConfigData::Unmarshal(std::string_view bytes) {
  // Blank or null text yields null, so the record keeps its defaults and a later save writes a
  // fresh version 3 file.
  nlohmann::json doc = ParseConfigText(bytes, kWhat);
  if (doc.is_null()) return;
  Where at{kWhat, ""};
  ExpectObject(doc, at);
  // A missing or null key leaves the field as it was, so defaults such as the "cf" client survive
  // a file that lacks them. ConfigVersion stays 0 when absent, which counts as foreign below.
  DecodeMember(doc, "ConfigVersion", ConfigVersion, at);
  DecodeMember(doc, "Target", Target, at);
  DecodeMember(doc, "APIVersion", APIVersion, at);
  DecodeMember(doc, "AuthorizationEndpoint", AuthorizationEndpoint, at);
  DecodeMember(doc, "LoggregatorEndpoint", LoggregatorEndpoint, at);
  DecodeMember(doc, "DopplerEndpoint", DopplerEndpoint, at);
  DecodeMember(doc, "UaaEndpoint", UaaEndpoint, at);
  DecodeMember(doc, "RoutingAPIEndpoint", RoutingAPIEndpoint, at);
  DecodeMember(doc, "AccessToken", AccessToken, at);
  DecodeMember(doc, "RefreshToken", RefreshToken, at);
  DecodeMember(doc, "UAAOAuthClient", UAAOAuthClient, at);
  DecodeMember(doc, "UAAOAuthClientSecret", UAAOAuthClientSecret, at);
  DecodeMember(doc, "SSHOAuthClient", SSHOAuthClient, at);
  DecodeMember(doc, "OrganizationFields", OrganizationFields, at);
  DecodeMember(doc, "SpaceFields", SpaceFields, at);
  DecodeMember(doc, "SSLDisabled", SSLDisabled, at);
  DecodeMember(doc, "AsyncTimeout", AsyncTimeout, at);
  DecodeMember(doc, "Trace", Trace, at);
  DecodeMember(doc, "ColorEnabled", ColorEnabled, at);
  DecodeMember(doc, "Locale", Locale, at);
  DecodeMember(doc, "PluginRepos", PluginRepos, at);
  DecodeMember(doc, "MinCLIVersion", MinCLIVersion, at);
  DecodeMember(doc, "MinRecommendedCLIVersion", MinRecommendedCLIVersion, at);
  // Example: a file with ConfigVersion 2, or with none (read as 0), resets the record and
  // remembers 2 or 0. Reads then see an empty target, and SaveRefusal blocks every save.
  if (ConfigVersion != kCFConfigVersion) {
    // Another program's layout: nothing in it is ours to read or to replace.
    std::int64_t found = ConfigVersion;
    *this = CFConfigData{};
    foreignVersion_ = found;
    return;
  }
  // The parsed document is kept whole so a token save can rewrite only its keys and keep
  // undeclared ones. rawFromFile_ marks that those keys came from the file.
  raw_.keys = std::move(doc);
  rawFromFile_ = true;
}

// ConfigVersion is always written as the constant, whatever the field holds. An absent plug-in
// list encodes as null, as the existing-file test shows.
support::json::Value CFConfigData::ToJson() const {
  return {
      {"ConfigVersion", kCFConfigVersion},
      {"Target", Target},
      {"APIVersion", APIVersion},
      {"AuthorizationEndpoint", AuthorizationEndpoint},
      {"LoggregatorEndpoint", LoggregatorEndpoint},
      {"DopplerEndpoint", DopplerEndpoint},
      {"UaaEndpoint", UaaEndpoint},
      {"RoutingAPIEndpoint", RoutingAPIEndpoint},
      {"AccessToken", AccessToken},
      {"RefreshToken", RefreshToken},
      {"UAAOAuthClient", UAAOAuthClient},
      {"UAAOAuthClientSecret", UAAOAuthClientSecret},
      {"SSHOAuthClient", SSHOAuthClient},
      {"OrganizationFields", Encode(OrganizationFields)},
      {"SpaceFields", Encode(SpaceFields)},
      {"SSLDisabled", SSLDisabled},
      {"AsyncTimeout", AsyncTimeout},
      {"Trace", Trace},
      {"ColorEnabled", ColorEnabled},
      {"Locale", Locale},
      {"PluginRepos", Encode(PluginRepos)},
      {"MinCLIVersion", MinCLIVersion},
      {"MinRecommendedCLIVersion", MinRecommendedCLIVersion},
  };
}

// The message names the version found and 3; for example, a version 2 file gives "configuration
// version 2, not 3".
std::optional<std::string> CFConfigData::SaveRefusal() const {
  if (!foreignVersion_) return std::nullopt;
  return fmt::format("not saving the {}: its file has configuration version {}, not {}, and is left as it is",
                     kWhat, *foreignVersion_, kCFConfigVersion);
}

// Only the OAuth client is preset, and ConfigVersion stays 0 until PrepareSave stamps it.
CFConfigData NewCFConfigData() {
  CFConfigData data;
  data.UAAOAuthClient = "cf";
  return data;
}

cfConfig::cfConfig(std::shared_ptr<configuration::Persistor> persistor, CFConfigData data,
                   ErrorHandler onError)
    : recordStore(std::move(persistor), std::move(data), std::move(onError)) {}

std::shared_ptr<cfConfig> createCFConfigFromPersistor(std::shared_ptr<configuration::Persistor> persistor,
                                                      ErrorHandler errHandler) {
  CFConfigData data = NewCFConfigData();
  // Asked before anything is read. A new file gets the community repository, while an existing
  // file keeps its own PluginRepos, null included.
  if (!persistor->Exists())
    data.PluginRepos = std::vector<models::PluginRepo>{{"CF-Community", kCFCommunityPluginRepoURL}};
  return std::make_shared<cfConfig>(std::move(persistor), std::move(data), std::move(errHandler));
}

std::string cfConfig::APIEndpoint() const {
  // read runs the lambda over the record and returns its result; each getter copies one field out
  // this way.
  return read([](const CFConfigData& d) { return d.Target; });
}
std::string cfConfig::APIVersion() const {
  return read([](const CFConfigData& d) { return d.APIVersion; });
}
std::string cfConfig::AuthenticationEndpoint() const {
  return read([](const CFConfigData& d) { return d.AuthorizationEndpoint; });
}
models::OrganizationFields cfConfig::CurrentOrganization() const {
  return read([](const CFConfigData& d) { return d.OrganizationFields; });
}
models::SpaceFields cfConfig::CurrentSpace() const {
  return read([](const CFConfigData& d) { return d.SpaceFields; });
}
std::string cfConfig::DopplerEndpoint() const {
  return read([](const CFConfigData& d) { return d.DopplerEndpoint; });
}
bool cfConfig::HasAPIEndpoint() const {
  // A target with no API version, as right after SetAPIEndpoint, gives false.
  return read([](const CFConfigData& d) { return !d.APIVersion.empty() && !d.Target.empty(); });
}
bool cfConfig::HasTargetedOrganization() const {
  // Targeting needs both GUID and name; a space with a GUID but no name does not count.
  auto org = CurrentOrganization();
  return !org.GUID.empty() && !org.Name.empty();
}
bool cfConfig::HasTargetedSpace() const {
  auto space = CurrentSpace();
  return !space.GUID.empty() && !space.Name.empty();
}
bool cfConfig::IsLoggedIn() const {
  // Logged in means only that some access token is stored; its content is not checked.
  return !UAAToken().empty();
}
std::string cfConfig::LoggregatorEndpoint() const {
  return read([](const CFConfigData& d) { return d.LoggregatorEndpoint; });
}
std::string cfConfig::MinCFCLIVersion() const {
  return read([](const CFConfigData& d) { return d.MinCLIVersion; });
}
std::string cfConfig::MinRecommendedCFCLIVersion() const {
  return read([](const CFConfigData& d) { return d.MinRecommendedCLIVersion; });
}
std::string cfConfig::RoutingAPIEndpoint() const {
  return read([](const CFConfigData& d) { return d.RoutingAPIEndpoint; });
}
std::string cfConfig::SSHOAuthClient() const {
  return read([](const CFConfigData& d) { return d.SSHOAuthClient; });
}
std::string cfConfig::UAAEndpoint() const {
  return read([](const CFConfigData& d) { return d.UaaEndpoint; });
}
std::string cfConfig::UAARefreshToken() const {
  return read([](const CFConfigData& d) { return d.RefreshToken; });
}
std::string cfConfig::UAAToken() const {
  return read([](const CFConfigData& d) { return d.AccessToken; });
}
std::string cfConfig::UserEmail() const {
  // Each claim getter decodes the stored token afresh. The tests show a "bearer " prefix is
  // accepted and one bad claim leaves every field empty.
  return NewUAATokenInfo(UAAToken()).Email;
}
std::string cfConfig::UserGUID() const {
  return NewUAATokenInfo(UAAToken()).UserGUID;
}
std::string cfConfig::Username() const {
  return NewUAATokenInfo(UAAToken()).Username;
}
bool cfConfig::IsSSLDisabled() const {
  return read([](const CFConfigData& d) { return d.SSLDisabled; });
}
std::string cfConfig::Trace() const {
  return read([](const CFConfigData& d) { return d.Trace; });
}
std::string cfConfig::ColorEnabled() const {
  return read([](const CFConfigData& d) { return d.ColorEnabled; });
}
std::string cfConfig::Locale() const {
  return read([](const CFConfigData& d) { return d.Locale; });
}

void cfConfig::SetAPIEndpoint(const std::string& endpoint) {
  // Each setter is one write and so one save of the whole record.
  write([&](CFConfigData& d) { d.Target = endpoint; });
}
void cfConfig::SetAPIVersion(const std::string& version) {
  write([&](CFConfigData& d) { d.APIVersion = version; });
}
void cfConfig::SetAuthenticationEndpoint(const std::string& endpoint) {
  write([&](CFConfigData& d) { d.AuthorizationEndpoint = endpoint; });
}
void cfConfig::SetDopplerEndpoint(const std::string& endpoint) {
  write([&](CFConfigData& d) { d.DopplerEndpoint = endpoint; });
}
void cfConfig::SetLoggregatorEndpoint(const std::string& endpoint) {
  write([&](CFConfigData& d) { d.LoggregatorEndpoint = endpoint; });
}
void cfConfig::SetMinCFCLIVersion(const std::string& version) {
  write([&](CFConfigData& d) { d.MinCLIVersion = version; });
}
void cfConfig::SetMinRecommendedCFCLIVersion(const std::string& version) {
  write([&](CFConfigData& d) { d.MinRecommendedCLIVersion = version; });
}
void cfConfig::SetOrganization(const models::OrganizationFields& org) {
  write([&](CFConfigData& d) { d.OrganizationFields = org; });
}
void cfConfig::SetRoutingAPIEndpoint(const std::string& endpoint) {
  write([&](CFConfigData& d) { d.RoutingAPIEndpoint = endpoint; });
}
void cfConfig::SetSSHOAuthClient(const std::string& client) {
  write([&](CFConfigData& d) { d.SSHOAuthClient = client; });
}
void cfConfig::SetSpace(const models::SpaceFields& space) {
  write([&](CFConfigData& d) { d.SpaceFields = space; });
}
void cfConfig::SetUAAEndpoint(const std::string& endpoint) {
  write([&](CFConfigData& d) { d.UaaEndpoint = endpoint; });
}
void cfConfig::SetUAARefreshToken(const std::string& token) {
  // writeRaw gets the field, its JSON key and the value, so it can update both the record and the
  // file's raw keys.
  writeRaw({{&CFConfigData::RefreshToken, "RefreshToken", token}});
}
void cfConfig::SetUAAToken(const std::string& token) {
  writeRaw({{&CFConfigData::AccessToken, "AccessToken", token}});
}
void cfConfig::SetUAATokens(const std::string& token, const std::string& refreshToken) {
  // Both tokens go in one writeRaw, so a refresh costs one save.
  writeRaw({{&CFConfigData::AccessToken, "AccessToken", token},
            {&CFConfigData::RefreshToken, "RefreshToken", refreshToken}});
}
void cfConfig::SetSSLDisabled(bool sslDisabled) {
  write([&](CFConfigData& d) { d.SSLDisabled = sslDisabled; });
}
void cfConfig::SetTrace(const std::string& trace) {
  write([&](CFConfigData& d) { d.Trace = trace; });
}
void cfConfig::SetColorEnabled(const std::string& colorEnabled) {
  write([&](CFConfigData& d) { d.ColorEnabled = colorEnabled; });
}
void cfConfig::SetLocale(const std::string& locale) {
  write([&](CFConfigData& d) { d.Locale = locale; });
}

void cfConfig::ClearSession() {
  // Drops tokens and targeting but keeps the endpoints, so a new login can use the same API.
  write([](CFConfigData& d) {
    d.AccessToken.clear();
    d.RefreshToken.clear();
    d.OrganizationFields = {};
    d.SpaceFields = {};
  });
}

void cfConfig::UnsetAPI() {
  // Leaves tokens, targeting and OAuth clients as they are.
  write([](CFConfigData& d) {
    d.APIVersion.clear();
    d.Target.clear();
    d.AuthorizationEndpoint.clear();
    d.UaaEndpoint.clear();
    d.RoutingAPIEndpoint.clear();
    d.LoggregatorEndpoint.clear();
    d.DopplerEndpoint.clear();
  });
}

}  // namespace sdk::core_config
