/*
 * Purges a zone's cache and reads or changes its caching settings. Each of the five settings is
 * one zone setting, fetched with get or changed with patch at its own path. The getters turn the
 * answer's value into a string or an integer and fail through UnexpectedValue when it is missing
 * or of the wrong kind. CachingSettingsGet runs the five getters as tasks through
 * ParallelizeSettings, collecting failures under the names in kLevelName and its siblings.
 * CachingSettingsUpdate reads all five first, then runs one change task per non-empty input, and
 * the change's outcome replaces the read's.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"
#include "plugin/api/settings_group.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "support/json_writer.hpp"

// The cache of a zone: purging it, and the five zone settings that make up
// its caching settings, read and changed one request per setting, at once.
namespace quarn::api {
namespace {

// The zone settings behind the five caching settings.
constexpr std::string_view kCacheLevel = "cache_level";
constexpr std::string_view kBrowserCacheTTL = "browser_cache_ttl";
constexpr std::string_view kDevelopmentMode = "development_mode";
// The serve-stale and sort settings are stored on the service as always_online and
// sort_query_string_for_cache.
constexpr std::string_view kAlwaysOnline = "always_online";
constexpr std::string_view kQueryStringSort = "sort_query_string_for_cache";

// The names failures are reported under: the JSON keys of CachingSettings.
const std::string kLevelName = "cache_level";
const std::string kTTLName = "browser_cache_ttl";
const std::string kDevelopmentName = "development_mode";
// Two failure names differ from the service names: always_online is reported as
// serve_stale_content and sort_query_string_for_cache as query_string_sort.
const std::string kServeStaleName = "serve_stale_content";
const std::string kSortName = "query_string_sort";

// Builds, for example, /<crn>/zones/<domainID>/settings/cache_level through Path.
std::string SettingPath(std::string_view crn, std::string_view domainID, std::string_view setting) {
  return Path("/%s/zones/%s/settings/%s", crn, {domainID, setting});
}

// Returns the answer's raw JSON value when the Value variant holds one, and otherwise a static
// null Value, so callers can test its kind without first checking for absence.
const utils::Value& Answered(const models::DomainSetting& setting) {
  static const utils::Value none;
  const auto* value = std::get_if<utils::Value>(&setting.Value);
  return value ? *value : none;
}

// The value of a legacy caching answer: none, or an empty text, fails the setting.
template <class V>
V Required(std::string_view setting, const std::optional<V>& value) {
  // An absent value fails with null as the reported value. For strings an empty text also fails,
  // so a caller never gets "" as a success.
  if (!value) UnexpectedValue(setting, nullptr);
  if constexpr (std::is_same_v<V, std::string>)
    if (value->empty()) UnexpectedValue(setting, *value);
  return *value;
}

// Used for the two settings decoded generically: any non-string value, a boolean included, fails
// the setting.
std::string Text(std::string_view setting, const models::DomainSettingsResponse& answer) {
  const auto& value = Answered(answer.Result);
  if (!value.is_string()) UnexpectedValue(setting, value);
  return value.get<std::string>();
}

}  // namespace

models::PurgeResponse QuarnClient::CachingPurge(std::string_view crn, std::string_view domainID,
                                                const std::vector<std::string>& files, bool all) {
  // Checked before any request is built, so a conflicting call sends nothing.
  if (all && !files.empty()) throw errors::InvalidUsageError("Can not set '--all' and '--file' together.");
  // all selects purge_all and otherwise purge_by_urls; both use PUT.
  auto request = sdk::rest::PutRequest(
      getURL(Path(all ? "/%s/zones/%s/purge_cache/purge_all" : "/%s/zones/%s/purge_cache/purge_by_urls", crn,
                  {domainID})));
  // Since all with files throws above, purge_all never carries a body. With files, the body is
  // {"files":[...]} in the given order.
  if (!files.empty()) request.Body(nlohmann::ordered_json{{"files", files}});
  models::PurgeResponse answer;
  do_(request, answer);
  return answer;
}

std::string QuarnClient::cachingLevelGet(std::string_view crn, std::string_view domainID) {
  models::CachingLevelResponse answer;
  get(SettingPath(crn, domainID, kCacheLevel), answer);
  // The typed answer's optional value must be present and non-empty, and it is what the service
  // answered.
  return Required(kCacheLevel, answer.Result.Value);
}

std::string QuarnClient::developmentModeGet(std::string_view crn, std::string_view domainID) {
  models::DevelopmentModeResponse answer;
  get(SettingPath(crn, domainID, kDevelopmentMode), answer);
  return Required(kDevelopmentMode, answer.Result.Value);
}

// Decoded generically so that integer, unsigned and float answers are all accepted.
std::int64_t QuarnClient::browserCachingTTLGet(std::string_view crn, std::string_view domainID) {
  models::DomainSettingsResponse answer;
  get(SettingPath(crn, domainID, kBrowserCacheTTL), answer);
  const auto& value = Answered(answer.Result);
  if (value.is_number_unsigned()) {
    // An unsigned number is taken only if it fits int64; anything above 2^63-1 falls through to
    // the failure below.
    if (std::in_range<std::int64_t>(value.get<std::uint64_t>())) return value.get<std::int64_t>();
  } else if (value.is_number_integer()) {
    return value.get<std::int64_t>();
  } else if (value.is_number_float()) {
    // A float is truncated toward zero, so 3600.9 gives 3600 and -2.7 gives -2. The ±9.2e18 bound
    // keeps the cast inside int64, and NaN or an infinity fails the comparison and so fails the
    // setting.
    double seconds = std::trunc(value.get<double>());
    if (seconds >= -9.2e18 && seconds <= 9.2e18) return static_cast<std::int64_t>(seconds);
  }
  // Reached by an out-of-range number or by any non-number, null included.
  UnexpectedValue(kBrowserCacheTTL, value);
}

std::string QuarnClient::serveStaleContentGet(std::string_view crn, std::string_view domainID) {
  models::DomainSettingsResponse answer;
  get(SettingPath(crn, domainID, kAlwaysOnline), answer);
  return Text(kAlwaysOnline, answer);
}

std::string QuarnClient::queryStringSortGet(std::string_view crn, std::string_view domainID) {
  models::DomainSettingsResponse answer;
  get(SettingPath(crn, domainID, kQueryStringSort), answer);
  return Text(kQueryStringSort, answer);
}

std::string QuarnClient::cachingLevelSet(std::string_view crn, std::string_view domainID,
                                         const std::string& word) {
  auto level = models::CACHING_LEVEL_MAP.find(word);
  // A word not in the map is sent as an empty value rather than rejected here;
  // query-string-independent, for example, goes out as simplified.
  const std::string value = level == models::CACHING_LEVEL_MAP.end() ? "" : level->second;
  models::CachingLevelResponse answer;
  // The result is the value the service answered, not the value sent.
  patch(SettingPath(crn, domainID, kCacheLevel), nlohmann::ordered_json{{"value", value}}, answer);
  return Required(kCacheLevel, answer.Result.Value);
}

std::string QuarnClient::developmentModeSet(std::string_view crn, std::string_view domainID,
                                            const std::string& mode) {
  models::DevelopmentModeResponse answer;
  patch(SettingPath(crn, domainID, kDevelopmentMode), nlohmann::ordered_json{{"value", mode}}, answer);
  return Required(kDevelopmentMode, answer.Result.Value);
}

std::int64_t QuarnClient::browserCachingTTLSet(std::string_view crn, std::string_view domainID,
                                               std::int64_t seconds) {
  models::BroswerCachingTTLResponse answer;
  patch(SettingPath(crn, domainID, kBrowserCacheTTL), nlohmann::ordered_json{{"value", seconds}}, answer);
  // Returns the TTL the service answered, which may differ from the seconds sent.
  return Required(kBrowserCacheTTL, answer.Result.Value);
}

std::string QuarnClient::serveStaleContentSet(std::string_view crn, std::string_view domainID,
                                              const std::string& value) {
  models::DomainSettingsResponse answer;
  patch(SettingPath(crn, domainID, kAlwaysOnline), nlohmann::ordered_json{{"value", value}}, answer);
  return Text(kAlwaysOnline, answer);
}

std::string QuarnClient::queryStringSortSet(std::string_view crn, std::string_view domainID,
                                            const std::string& value) {
  models::DomainSettingsResponse answer;
  patch(SettingPath(crn, domainID, kQueryStringSort), nlohmann::ordered_json{{"value", value}}, answer);
  return Text(kQueryStringSort, answer);
}

QuarnClient::CachingSettingsResult QuarnClient::CachingSettingsGet(std::string_view crn,
                                                                   std::string_view domainID) {
  // Each lambda captures out and the arguments by reference, so every task must have finished by
  // the time ParallelizeSettings returns. A setting whose task failed keeps its default empty or
  // unset value, and its failure goes into ReadFailures.
  CachingSettingsResult out;
  auto& s = out.Settings;
  // Each task writes only its own field, and only once its request succeeded.
  out.ReadFailures = ParallelizeSettings({
      {kLevelName, [&] { s.CachingLevel = cachingLevelGet(crn, domainID); }},
      {kTTLName, [&] { s.BrowserExpiration = browserCachingTTLGet(crn, domainID); }},
      {kDevelopmentName, [&] { s.DevelopmentMode = developmentModeGet(crn, domainID); }},
      {kServeStaleName, [&] { s.ServeStaleContent = serveStaleContentGet(crn, domainID); }},
      {kSortName, [&] { s.QueryStringSort = queryStringSortGet(crn, domainID); }},
  });
  return out;
}

QuarnClient::CachingSettingsResult QuarnClient::CachingSettingsUpdate(std::string_view crn,
                                                                      std::string_view domainID,
                                                                      const models::CachingSettings& input) {
  // All five are read first so that settings not being changed come back with their current
  // values. That costs five GETs before any PATCH, seven requests in all for two changes.
  CachingSettingsResult out = CachingSettingsGet(crn, domainID);
  auto& s = out.Settings;
  // A setting being changed first loses the value read: should the change
  // fail, the setting's state is unknown and nothing may stand in for it.
  std::vector<SettingTask> writes;
  // An empty input field means the setting is left alone: it gets no task, and its read value
  // stands.
  if (!input.CachingLevel.empty())
    writes.push_back({kLevelName, [&] {
                        s.CachingLevel.clear();
                        s.CachingLevel = cachingLevelSet(crn, domainID, input.CachingLevel);
                      }});
  if (!input.BrowserExpirationInput.empty()) {
    auto word = models::BROWSER_EXPIRATION_MAP.find(input.BrowserExpirationInput);
    // An unknown expiration word is sent as 0 seconds; 8h, for example, becomes 28800.
    std::int64_t seconds = word == models::BROWSER_EXPIRATION_MAP.end() ? 0 : word->second;
    // seconds is captured by value because it is a local of this block and is gone once the task
    // runs. crn and domainID are copied as views; s and this stay valid for the whole call.
    writes.push_back({kTTLName, [&s, this, crn, domainID, seconds] {
                        s.BrowserExpiration.reset();
                        s.BrowserExpiration = browserCachingTTLSet(crn, domainID, seconds);
                      }});
  }
  if (!input.DevelopmentMode.empty())
    writes.push_back({kDevelopmentName, [&] {
                        s.DevelopmentMode.clear();
                        s.DevelopmentMode = developmentModeSet(crn, domainID, input.DevelopmentMode);
                      }});
  if (!input.ServeStaleContent.empty())
    writes.push_back({kServeStaleName, [&] {
                        s.ServeStaleContent.clear();
                        s.ServeStaleContent = serveStaleContentSet(crn, domainID, input.ServeStaleContent);
                      }});
  if (!input.QueryStringSort.empty())
    writes.push_back({kSortName, [&] {
                        s.QueryStringSort.clear();
                        s.QueryStringSort = queryStringSortSet(crn, domainID, input.QueryStringSort);
                      }});
  // Write failures carry the same names as read failures, so the two lists can be matched below.
  out.WriteFailures = ParallelizeSettings(writes);

  // What a change answered (or left unknown) replaces what its read said.
  std::erase_if(out.ReadFailures, [&](const models::SettingFailure& f) {
    // A read failure is dropped for every setting that had a change task, whether the change
    // succeeded or failed. For example, a 503 on reading cache_level followed by a successful
    // change leaves no read failure.
    return std::any_of(writes.begin(), writes.end(),
                       [&](const SettingTask& w) { return w.Setting == f.Setting; });
  });
  return out;
}

}  // namespace quarn::api
