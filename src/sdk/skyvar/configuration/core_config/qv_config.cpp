/*
 * Keeps the host configuration record and answers queries and edits on it through the record store
 * it derives from. QVConfigData turns the record to and from JSON: Unmarshal decodes each declared
 * key and then keeps the whole parsed object as a key map, while ToJson and Marshal write the
 * declared keys back in a fixed order. Each qvConfig getter copies a field out through read.
 * Ordinary setters change fields through write. Token setters go through writeRaw or
 * updateRawLocked, which name the file keys they change. Plugin repository lookups compare names
 * code point by code point, using utf8proc case mappings.
 */
#include "sdk/skyvar/configuration/core_config/qv_config.hpp"

#include <utf8proc.h>

#include "sdk/skyvar/configuration/core_config/record_json.hpp"
#include "sdk/skyvar/configuration/core_config/token_info.hpp"
#include "sdk/skyvar/version.hpp"

namespace sdk::core_config {
namespace {

// Code points of `s`; a byte that starts no valid sequence stands for itself
// (as a value no code point has), so invalid texts still compare bytewise.
std::vector<utf8proc_int32_t> CodePoints(std::string_view s) {
  std::vector<utf8proc_int32_t> out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
  while (left > 0) {
    utf8proc_int32_t c;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
    // utf8proc_iterate returns the number of bytes it consumed, or a negative error for a
    // malformed sequence. A bad byte becomes -1 - byte, a value from -1 to -256, so 0xFF becomes
    // -256. The loop then steps exactly one byte, and the next byte is tried as a fresh start.
    // Testing n <= 0 also rules out a zero-length step, which would stall the loop.
    if (n <= 0) {
      out.push_back(-1 - *p);
      n = 1;
    } else {
      out.push_back(c);
    }
    p += n;
    left -= n;
  }
  return out;
}

// Lengths in code points must match. Identical values always match. Otherwise both values must be
// real code points, not the negative values for bad bytes, and `same` must accept them. So an
// invalid byte only ever equals the very same byte, and a one-code-point name never matches a
// two-code-point one, because the lengths differ before `same` runs.
template <class Same>
bool EqualBy(std::string_view a, std::string_view b, Same same) {
  auto x = CodePoints(a), y = CodePoints(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i] && (x[i] < 0 || y[i] < 0 || !same(x[i], y[i]))) return false;
  return true;
}

// Two code points match when their lower-case forms agree or their upper-case forms agree, each
// mapping taking one code point to one. For example, 'A' and 'a' both lower to 'a'. Trying both
// directions also accepts pairs that agree in only one of them.
bool EqualFold(std::string_view a, std::string_view b) {
  return EqualBy(a, b, [](utf8proc_int32_t x, utf8proc_int32_t y) {
    return utf8proc_tolower(x) == utf8proc_tolower(y) || utf8proc_toupper(x) == utf8proc_toupper(y);
  });
}

// Stricter than EqualFold: only the lower-case mappings are compared, so a pair that agrees only
// in upper case does not match here.
bool EqualLower(std::string_view a, std::string_view b) {
  return EqualBy(a, b, [](utf8proc_int32_t x, utf8proc_int32_t y) {
    return utf8proc_tolower(x) == utf8proc_tolower(y);
  });
}

// Keeps empty pieces, so n separators always give n + 1 parts: "a::b" gives ["a", "", "b"] and ""
// gives [""].
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = s.find(sep, start);
    parts.emplace_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

// Indents the very value ToJson builds, so the file text and ToJson never disagree on keys or
// values.
std::string QVConfigData::Marshal() const {
  return support::json::Indent(ToJson(), 2);
}

void QVConfigData::Unmarshal(std::string_view bytes) {
  // ParseConfigText gives null for blank text and for a JSON null. That case returns at once,
  // leaving every field, the key map and the from-file flag as they were.
  nlohmann::json doc = ParseConfigText(bytes, kWhat);
  if (doc.is_null()) return;
  Where at{kWhat, ""};
  // A top level that is not an object, such as an array, throws here, before any field changes.
  ExpectObject(doc, at);
  // Any DecodeMember may throw on a wrong type. Members decoded before it keep their new values,
  // and the key map below is then not replaced.
  DecodeMember(doc, "APIEndpoint", APIEndpoint, at);
  DecodeMember(doc, "ConsoleEndpoint", ConsoleEndpoint, at);
  DecodeMember(doc, "Region", Region, at);
  DecodeMember(doc, "RegionID", RegionID, at);
  DecodeMember(doc, "RegionType", RegionType, at);
  DecodeMember(doc, "IAMEndpoint", IAMEndpoint, at);
  DecodeMember(doc, "IAMToken", IAMToken, at);
  DecodeMember(doc, "IAMRefreshToken", IAMRefreshToken, at);
  DecodeMember(doc, "Account", Account, at);
  DecodeMember(doc, "ResourceGroup", ResourceGroup, at);
  DecodeMember(doc, "PexarTargeted", PexarTargeted, at);
  DecodeMember(doc, "PluginRepos", PluginRepos, at);
  DecodeMember(doc, "SSLDisabled", SSLDisabled, at);
  DecodeMember(doc, "Locale", Locale, at);
  DecodeMember(doc, "Trace", Trace, at);
  DecodeMember(doc, "ColorEnabled", ColorEnabled, at);
  DecodeMember(doc, "HTTPTimeout", HTTPTimeout, at);
  DecodeMember(doc, "CLIInfoEndpoint", CLIInfoEndpoint, at);
  DecodeMember(doc, "CheckCLIVersionDisabled", CheckCLIVersionDisabled, at);
  DecodeMember(doc, "UsageStatsDisabled", UsageStatsDisabled, at);
  DecodeMember(doc, "SDKVersion", SDKVersion, at);
  DecodeMember(doc, "UpdateCheckInterval", UpdateCheckInterval, at);
  DecodeMember(doc, "UpdateRetryCheckInterval", UpdateRetryCheckInterval, at);
  DecodeMember(doc, "UpdateNotificationInterval", UpdateNotificationInterval, at);
  // Only after every declared key has decoded is the whole parsed object, unknown keys included,
  // kept as the key map. rawFromFile_ records that this map came from a file rather than from
  // NewQVConfigData.
  raw_.keys = std::move(doc);
  rawFromFile_ = true;
}

// Nested records and the plugin list go through Encode, which keeps a null list apart from an
// empty array. The three intervals are written as signed nanosecond counts; for example, one day
// is 86400000000000.
support::json::Value QVConfigData::ToJson() const {
  return {
      {"APIEndpoint", APIEndpoint},
      {"ConsoleEndpoint", ConsoleEndpoint},
      {"Region", Region},
      {"RegionID", RegionID},
      {"RegionType", RegionType},
      {"IAMEndpoint", IAMEndpoint},
      {"IAMToken", IAMToken},
      {"IAMRefreshToken", IAMRefreshToken},
      {"Account", Encode(Account)},
      {"ResourceGroup", Encode(ResourceGroup)},
      {"PexarTargeted", PexarTargeted},
      {"PluginRepos", Encode(PluginRepos)},
      {"SSLDisabled", SSLDisabled},
      {"Locale", Locale},
      {"Trace", Trace},
      {"ColorEnabled", ColorEnabled},
      {"HTTPTimeout", HTTPTimeout},
      {"CLIInfoEndpoint", CLIInfoEndpoint},
      {"CheckCLIVersionDisabled", CheckCLIVersionDisabled},
      {"UsageStatsDisabled", UsageStatsDisabled},
      {"SDKVersion", SDKVersion},
      {"UpdateCheckInterval", UpdateCheckInterval.count()},
      {"UpdateRetryCheckInterval", UpdateRetryCheckInterval.count()},
      {"UpdateNotificationInterval", UpdateNotificationInterval.count()},
  };
}

// Overwrites whatever version the file held with the running version. Token saves keep the file's
// older stamp, as the token-save test expects.
void QVConfigData::PrepareSave() {
  SDKVersion = skyvar::Version.String();
}

// Every member has its default: empty strings, false, zero, a null plugin list, and a key map not
// marked as coming from a file.
QVConfigData NewQVConfigData() {
  return QVConfigData{};
}

qvConfig::qvConfig(std::shared_ptr<configuration::Persistor> persistor, ErrorHandler onError)
    : recordStore(std::move(persistor), NewQVConfigData(), std::move(onError)) {}

std::shared_ptr<qvConfig> createSkyvarConfigFromPersistor(std::shared_ptr<configuration::Persistor> persistor,
                                                          ErrorHandler onError) {
  return std::make_shared<qvConfig>(std::move(persistor), std::move(onError));
}

// Each getter returns a copy from inside read, so no caller holds a reference into the shared
// record.
std::string qvConfig::APIEndpoint() const {
  return read([](const QVConfigData& d) { return d.APIEndpoint; });
}
// Only an empty string counts as no endpoint; any other text, even blanks, counts as set.
bool qvConfig::HasAPIEndpoint() const {
  return !APIEndpoint().empty();
}
std::string qvConfig::ConsoleEndpoint() const {
  return read([](const QVConfigData& d) { return d.ConsoleEndpoint; });
}
models::Region qvConfig::CurrentRegion() const {
  // All three fields come from one read call, so ID, name and type belong to the same state of the
  // record.
  return read([](const QVConfigData& d) { return models::Region{d.RegionID, d.Region, d.RegionType}; });
}

// Expects exactly three colon-separated parts. A first part other than "orvane" is returned as it
// is, and the comparison is case-sensitive, so "Orvane:yp:x" gives "Orvane". For "orvane", the
// second part decides: "yp" gives "skyvar", any part starting with "ys" (such as "ys1") gives
// "staging", and anything else gives "".
std::string qvConfig::ZudovName() const {
  std::string id = read([](const QVConfigData& d) { return d.RegionID; });
  if (id.empty()) return "";
  auto parts = Split(id, ':');
  // Both "orvane:yp" (two parts) and "orvane:yp:a:b" (four parts) end here with "".
  if (parts.size() != 3) return "";
  if (parts[0] != "orvane") return parts[0];
  if (parts[1] == "yp") return "skyvar";
  if (parts[1].starts_with("ys")) return "staging";
  return "";
}

std::string qvConfig::ZudovType() const {
  return CurrentRegion().Type;
}
std::string qvConfig::IAMEndpoint() const {
  return read([](const QVConfigData& d) { return d.IAMEndpoint; });
}
std::string qvConfig::IAMToken() const {
  return read([](const QVConfigData& d) { return d.IAMToken; });
}
std::string qvConfig::IAMRefreshToken() const {
  return read([](const QVConfigData& d) { return d.IAMRefreshToken; });
}
// Any non-empty access token counts as logged in; its claims are not examined.
bool qvConfig::IsLoggedIn() const {
  return !IAMToken().empty();
}
// Each claim getter reads the token and decodes it again. A token that does not decode yields
// empty claims, as the claims test expects.
std::string qvConfig::UserEmail() const {
  return NewIAMTokenInfo(IAMToken()).UserEmail;
}
std::string qvConfig::IAMID() const {
  return NewIAMTokenInfo(IAMToken()).IAMID;
}
std::string qvConfig::OvixAccountID() const {
  return NewIAMTokenInfo(IAMToken()).Accounts.OvixAccountID;
}
models::Account qvConfig::CurrentAccount() const {
  return read([](const QVConfigData& d) { return d.Account; });
}
bool qvConfig::HasTargetedAccount() const {
  // An account needs only its GUID to count as targeted.
  return !CurrentAccount().GUID.empty();
}
models::ResourceGroup qvConfig::CurrentResourceGroup() const {
  return read([](const QVConfigData& d) { return d.ResourceGroup; });
}
bool qvConfig::HasTargetedResourceGroup() const {
  auto group = CurrentResourceGroup();
  // A resource group, unlike an account, needs both its GUID and its Name.
  return !group.GUID.empty() && !group.Name.empty();
}
bool qvConfig::PexarTargeted() const {
  return read([](const QVConfigData& d) { return d.PexarTargeted; });
}
std::vector<models::PluginRepo> qvConfig::PluginRepos() const {
  // A null list and an empty list both come out as empty here; only the file keeps them apart.
  return read(
      [](const QVConfigData& d) { return d.PluginRepos.value_or(std::vector<models::PluginRepo>{}); });
}
std::optional<models::PluginRepo> qvConfig::PluginRepo(std::string_view name) const {
  // The list is copied under read and then scanned outside it. With duplicate names, the earliest
  // entry wins.
  for (const auto& repo : PluginRepos())
    if (EqualFold(repo.Name, name)) return repo;
  return std::nullopt;
}
bool qvConfig::IsSSLDisabled() const {
  return read([](const QVConfigData& d) { return d.SSLDisabled; });
}
std::string qvConfig::Locale() const {
  return read([](const QVConfigData& d) { return d.Locale; });
}
std::string qvConfig::Trace() const {
  return read([](const QVConfigData& d) { return d.Trace; });
}
std::string qvConfig::ColorEnabled() const {
  return read([](const QVConfigData& d) { return d.ColorEnabled; });
}
std::int64_t qvConfig::HTTPTimeout() const {
  return read([](const QVConfigData& d) { return d.HTTPTimeout; });
}
std::string qvConfig::CLIInfoEndpoint() const {
  return read([](const QVConfigData& d) { return d.CLIInfoEndpoint; });
}
bool qvConfig::CheckCLIVersionDisabled() const {
  return read([](const QVConfigData& d) { return d.CheckCLIVersionDisabled; });
}
bool qvConfig::UsageStatsDisabled() const {
  return read([](const QVConfigData& d) { return d.UsageStatsDisabled; });
}
std::string qvConfig::SDKVersion() const {
  return read([](const QVConfigData& d) { return d.SDKVersion; });
}
Duration qvConfig::UpdateCheckInterval() const {
  return read([](const QVConfigData& d) { return d.UpdateCheckInterval; });
}
Duration qvConfig::UpdateRetryCheckInterval() const {
  return read([](const QVConfigData& d) { return d.UpdateRetryCheckInterval; });
}
Duration qvConfig::UpdateNotificationInterval() const {
  return read([](const QVConfigData& d) { return d.UpdateNotificationInterval; });
}

void qvConfig::SetAPIEndpoint(const std::string& endpoint) {
  write([&](QVConfigData& d) { d.APIEndpoint = endpoint; });
}
void qvConfig::SetConsoleEndpoint(const std::string& endpoint) {
  write([&](QVConfigData& d) { d.ConsoleEndpoint = endpoint; });
}
void qvConfig::SetRegion(const models::Region& region) {
  write([&](QVConfigData& d) {
    d.Region = region.Name;
    d.RegionID = region.ID;
    d.RegionType = region.Type;
  });
}
void qvConfig::SetIAMEndpoint(const std::string& endpoint) {
  write([&](QVConfigData& d) { d.IAMEndpoint = endpoint; });
}
void qvConfig::SetIAMToken(const std::string& token) {
  // Each change names the record member, its file key and the new value, so writeRaw can change
  // that one key in the key map.
  writeRaw({{&QVConfigData::IAMToken, "IAMToken", token}});
}
void qvConfig::SetIAMRefreshToken(const std::string& token) {
  writeRaw({{&QVConfigData::IAMRefreshToken, "IAMRefreshToken", token}});
}
void qvConfig::SetIAMTokens(const std::string& token, const std::string& refreshToken) {
  writeRaw({{&QVConfigData::IAMToken, "IAMToken", token},
            {&QVConfigData::IAMRefreshToken, "IAMRefreshToken", refreshToken}});
}
std::string qvConfig::RefreshIAMTokens(
    const std::string& used,
    const std::function<std::pair<std::string, std::string>(const std::string&)>& refresh) {
  std::string inForce;
  // The callback gets the keys as just read from the file, together with the record. Returning no
  // key changes adopts the stored tokens. Otherwise only the two named keys are changed.
  updateRawLocked([&](const nlohmann::json& keys, QVConfigData& d) -> std::optional<KeyChanges> {
    // A missing key, or a value that is not a string, reads as "".
    auto stored = [&](const char* key) {
      auto it = keys.find(key);
      return it != keys.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string storedRefresh = stored("IAMRefreshToken");
    // An empty stored refresh token never counts as another process's refresh, so it falls through
    // to calling refresh.
    if (!storedRefresh.empty() && storedRefresh != used) {
      // A rotating refresh token can be used once: the other process's tokens are the valid ones.
      d.IAMToken = stored("IAMToken");
      d.IAMRefreshToken = storedRefresh;
      inForce = d.IAMToken;
      return std::nullopt;
    }
    // refresh runs inside the locked update, before any key change is handed back.
    auto [token, refreshToken] = refresh(used);
    d.IAMToken = token;
    d.IAMRefreshToken = refreshToken;
    inForce = token;
    return KeyChanges{{"IAMToken", token}, {"IAMRefreshToken", refreshToken}};
  });
  // Holds the access token the callback settled on: either the stored one or the freshly refreshed
  // one.
  return inForce;
}

void qvConfig::SetAccount(const models::Account& account) {
  write([&](QVConfigData& d) { d.Account = account; });
}
void qvConfig::SetResourceGroup(const models::ResourceGroup& group) {
  write([&](QVConfigData& d) { d.ResourceGroup = group; });
}
void qvConfig::SetPexarTargeted(bool targeted) {
  write([&](QVConfigData& d) { d.PexarTargeted = targeted; });
}
void qvConfig::SetPluginRepo(const models::PluginRepo& pluginRepo) {
  write([&](QVConfigData& d) {
    // Creates the list on first use, so the first append turns a null list into an array.
    if (!d.PluginRepos) d.PluginRepos.emplace();
    d.PluginRepos->push_back(pluginRepo);
  });
}
void qvConfig::UnsetPluginRepo(std::string_view repoName) {
  write([&](QVConfigData& d) {
    if (!d.PluginRepos) return;
    auto& repos = *d.PluginRepos;
    // Matches with EqualLower, which is stricter than the EqualFold lookup in PluginRepo, so a
    // name PluginRepo finds may fail to match here.
    auto it = std::find_if(repos.begin(), repos.end(),
                           [&](const models::PluginRepo& r) { return EqualLower(r.Name, repoName); });
    // Only the first match is erased; later duplicates stay.
    if (it != repos.end()) repos.erase(it);
  });
}
void qvConfig::SetSSLDisabled(bool disabled) {
  write([&](QVConfigData& d) { d.SSLDisabled = disabled; });
}
void qvConfig::SetLocale(const std::string& locale) {
  write([&](QVConfigData& d) { d.Locale = locale; });
}
void qvConfig::SetTrace(const std::string& trace) {
  write([&](QVConfigData& d) { d.Trace = trace; });
}
void qvConfig::SetColorEnabled(const std::string& enabled) {
  write([&](QVConfigData& d) { d.ColorEnabled = enabled; });
}
void qvConfig::SetHTTPTimeout(std::int64_t timeout) {
  write([&](QVConfigData& d) { d.HTTPTimeout = timeout; });
}
void qvConfig::SetCLIInfoEndpoint(const std::string& endpoint) {
  write([&](QVConfigData& d) { d.CLIInfoEndpoint = endpoint; });
}
void qvConfig::SetCheckCLIVersionDisabled(bool disabled) {
  write([&](QVConfigData& d) { d.CheckCLIVersionDisabled = disabled; });
}
void qvConfig::SetUsageStatsDisabled(bool disabled) {
  write([&](QVConfigData& d) { d.UsageStatsDisabled = disabled; });
}
void qvConfig::SetUpdateCheckInterval(Duration interval) {
  write([&](QVConfigData& d) { d.UpdateCheckInterval = interval; });
}
void qvConfig::SetUpdateRetryCheckInterval(Duration interval) {
  write([&](QVConfigData& d) { d.UpdateRetryCheckInterval = interval; });
}
void qvConfig::SetUpdateNotificationInterval(Duration interval) {
  write([&](QVConfigData& d) { d.UpdateNotificationInterval = interval; });
}

void qvConfig::ClearSession() {
  // Goes through write, the ordinary save, unlike the token setters. The API endpoint and region
  // stay.
  write([](QVConfigData& d) {
    d.IAMToken.clear();
    d.IAMRefreshToken.clear();
    d.Account = {};
    d.ResourceGroup = {};
  });
}

void qvConfig::UnsetAPI() {
  // Tokens, account and resource group stay, as the reset test checks.
  write([](QVConfigData& d) {
    d.APIEndpoint.clear();
    d.Region.clear();
    d.RegionID.clear();
    d.RegionType.clear();
    d.ConsoleEndpoint.clear();
    d.IAMEndpoint.clear();
  });
}

}  // namespace sdk::core_config
