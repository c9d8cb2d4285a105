#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "plugin/api/endpoints.hpp"
#include "plugin/models/analytics.hpp"
#include "plugin/models/caching.hpp"
#include "plugin/models/certificate.hpp"
#include "plugin/models/dns_record.hpp"
#include "plugin/models/firewall.hpp"
#include "plugin/models/instance.hpp"
#include "plugin/models/load_balancer.hpp"
#include "plugin/models/page_rule.hpp"
#include "plugin/models/range_app.hpp"
#include "plugin/models/rate_limit.hpp"
#include "plugin/models/routing.hpp"
#include "plugin/models/universal_ssl.hpp"
#include "plugin/models/waf.hpp"
#include "plugin/models/workers.hpp"
#include "plugin/models/zone.hpp"
#include "plugin/models/zone_overview.hpp"
#include "plugin/models/zone_setting.hpp"
#include "sdk/common/rest/client.hpp"
#include "sdk/common/rest/request.hpp"
#include "sdk/plugin/plugin_context.hpp"
#include "sdk/skyvar/http/message.hpp"
#include "support/json_reader.hpp"

// The one client of a run through which the plug-in talks to the service, the
// resource controller and the resource catalog. Operations throw what the
// REST layer throws (transport errors, sdk::rest::ErrorResponse, decoding
// errors), the token refresh's error, unchanged, or RefusalError for an
// answer that says "success": false.
namespace quarn::api {

/// An answer with a successful status whose JSON object says "success": false:
/// the service did not do what was asked. Its text gives the service's reasons
/// one a line, each with its code where it has one; reasons too long to keep
/// whole end in a line that marks the cut.
class RefusalError : public std::runtime_error {
 public:
  /// `leftOut`: how many bytes of the reasons were not kept (0: none).
  explicit RefusalError(std::vector<models::ResponseInfo> errors, std::size_t leftOut = 0);
  /// The service's reasons in the order sent: the answer's errors, or its
  /// messages when it gave no errors. Each has a code (null when the entry
  /// has none) and a message; an entry that is neither a text nor an object
  /// has its JSON text as its message.
  std::vector<models::ResponseInfo> Errors;
};

/// Throws RefusalError when `body`, read as the JSON reader reads it (a
/// leading byte-order mark and white space passed over, anything after the
/// first value ignored), is an object with a member "success" (letter case
/// ignored) that is false; any other body passes.
void CheckAnswerBody(std::string_view body);
/// The same check of an answer already read.
void CheckAnswer(const utils::Value& answer);
void CheckAnswer(const nlohmann::json& answer);

namespace detail {

/// A result judged as it is decoded: a refusal is told as one also when the
/// rest of its answer does not fit the result.
template <class T>
struct Judged {
  T& result;
};

/// The REST client's hook for reading `body` into a Judged result. The body
/// is looked at a second time only when the decoded result leaves the
/// question open: no success member to read, success false or absent, or
/// the answer not of the result's shape.
template <class T>
void DecodeAnswer(std::string_view body, Judged<T>& judged) {
  try {
    DecodeAnswer(body, judged.result);
  } catch (...) {
    CheckAnswerBody(body);
    throw;
  }
  if constexpr (requires {
                  { judged.result.Success } -> std::convertible_to<bool>;
                }) {
    if (!judged.result.Success) CheckAnswerBody(body);
  } else {
    CheckAnswerBody(body);  // a record without envelope members
  }
}

}  // namespace detail

/// What of the JSON `body` fits `result` read into it (models::FromJSONLenient);
/// a body that is not JSON leaves `result` as it is.
template <class T>
void ReadWhatFits(const std::string& body, T& result) {
  utils::Value answer;
  try {
    answer = support::json::ParseFirst(body);
  } catch (const support::json::SyntaxError&) {
    return;
  }
  models::FromJSONLenient(answer, result);
}

/// The service client: its endpoints, the REST client with the two
/// authorization headers as default headers, and the one token refresh on an
/// authorization failure. Safe to use from the tasks of one operation at once.
class QuarnClient {
 public:
  /// A client over the traced default transport, authorized with the
  /// context's IAM token, with the endpoints of the host's environment.
  explicit QuarnClient(sdk::plugin::PluginContext& pc);
  QuarnClient(const QuarnClient&) = delete;
  QuarnClient& operator=(const QuarnClient&) = delete;

  /// Chooses the service API base for an instance whose CRN names `serviceName`.
  void SetQuarnEndpoint(std::string_view serviceName);

  const std::string& QuarnEndpoint() const { return quarnEndpoint; }
  const std::string& RCEndpoint() const { return rcEndpoint; }
  const std::string& CatalogEndpoint() const { return catalogEndpoint; }

  /// The URL of a service path: appended to the service base as it is when it
  /// starts with "/v1" or "/v2", else after "/v1".
  std::string getURL(std::string_view path) const;

  /// Sends the request; on a 401 refreshes the token once and sends the same
  /// request again. Returns the answer of the last send. An answer that says
  /// success false fails the operation (CheckAnswerBody).
  sdk::http::Response do_(sdk::rest::Request& request);
  /// As above, the answer put into `result` (an output stream receives the raw
  /// body, anything else is decoded from the JSON body). A raw body is judged
  /// before any of it reaches the stream, so a refusal is never written as
  /// the file asked for.
  template <class T>
  sdk::http::Response do_(sdk::rest::Request& request, T& result) {
    if constexpr (std::is_base_of_v<std::ostream, T>) {
      auto response = do_(request);
      sdk::rest::detail::WriteBody(response.Body, result);
      return response;
    } else if constexpr (nlohmann::detail::is_basic_json<T>::value) {
      auto response = send([&] { return client.Do(request, result); });
      CheckAnswer(result);
      return response;
    } else if constexpr (requires(std::string_view body) { DecodeAnswer(body, result); }) {
      detail::Judged<T> judged{result};
      return send([&] { return client.Do(request, judged); });
    } else {
      auto response = send([&] { return client.Do(request, result); });
      CheckAnswerBody(response.Body);
      return response;
    }
  }

  /// Sends the request as do_ does and hands a successful answer's body to
  /// `body` as it arrives, unchanged, in bounded memory whatever its size. An
  /// answer that may still be one JSON object alone is judged as do_ judges
  /// it: up to 64 KiB of it is held back until it ends, so a short envelope
  /// that fails the operation reaches no reader; a longer one passes on as it
  /// comes and fails the operation when it ends. A failure after some of the
  /// body was handed on passes on what arrived first, then throws.
  sdk::http::Response stream_(sdk::rest::Request& request, const sdk::http::BodyWriter& body);

  /// GET of a service path into `result`.
  template <class T>
  void get(std::string_view path, T& result) {
    auto request = sdk::rest::GetRequest(getURL(path));
    do_(request, result);
  }
  /// POST of a text body, sent unchanged.
  template <class T>
  void post(std::string_view path, std::string body, T& result) {
    auto request = sdk::rest::PostRequest(getURL(path)).Body(std::move(body));
    do_(request, result);
  }
  /// PUT of a text body, sent unchanged.
  template <class T>
  void put(std::string_view path, std::string body, T& result) {
    auto request = sdk::rest::PutRequest(getURL(path)).Body(std::move(body));
    do_(request, result);
  }
  /// PATCH: a text body goes unchanged, any other value as JSON.
  template <class B, class T>
  void patch(std::string_view path, B body, T& result) {
    auto request = sdk::rest::PatchRequest(getURL(path)).Body(std::move(body));
    do_(request, result);
  }
  /// DELETE. Any 2xx answer is a success whatever its body (none, empty, not
  /// JSON, of another shape) unless it says success false: the service has
  /// deleted, and a retry would only find nothing to delete.
  void delete_(std::string_view path);
  /// As above, with what of the body fits read into `result`; the rest of
  /// `result` stays as it is.
  template <class T>
  void delete_(std::string_view path, T& result) {
    auto request = sdk::rest::DeleteRequest(getURL(path));
    ReadWhatFits(do_(request).Body, result);
  }

  /// The ids of the service's resource-catalog entries, in the catalog's
  /// order. Throws sdk::rest::DecodeError when the answer is not a
  /// "resources" list of objects with a text "id".
  std::vector<std::string> resourceIDs();
  /// The user's instances of the service (of the CRN service names
  /// SERVICE_NAME, SERVICE_NAME_CI and SERVICE_NAME_DEV) by catalog id, then
  /// controller page, then place in the page.
  models::Instances Instances();
  /// As above, appended to `into` as they are found, so that on an error
  /// `into` holds the instances gathered before it. A controller page link
  /// that is not a path, or that was answered before for the same catalog id,
  /// is an error.
  void Instances(models::Instances& into);

  /// The overview of zone `zone` of the instance `crn`: GET
  /// /v2/{crn}/zones/{zone}/overview (a "/v2" path, so no "/v1" before it).
  models::OverviewResponseV2 OverviewV2(const std::string& crn, const std::string& zone);

  // DNS records of a zone (dns_records.cpp). `body` is the caller's JSON text, sent unchanged.
  /// "/{crn}/zones/{domainID}/dns_records", with "/{recordID}" when recordID is not empty.
  static std::string getDnsRecordsURL(std::string_view crn, std::string_view domainID,
                                      std::string_view recordID = {});
  /// POST of a new record.
  models::DnsRecordResponse DnsRecordCreate(std::string_view crn, std::string_view domainID,
                                            std::string body);
  /// One page of the zone's records: "type", "name", "content", "order",
  /// "direction" and "match" only when not empty, "page" and "per_page" always.
  models::DnsRecordsResponse DnsRecordsList(std::string_view crn, std::string_view domainID,
                                            const std::string& recordType, const std::string& name,
                                            const std::string& content, const std::string& order,
                                            const std::string& direction, const std::string& match,
                                            std::int64_t page, std::int64_t perPage);
  models::DnsRecordResponse DnsRecordShow(std::string_view crn, std::string_view domainID,
                                          std::string_view recordID);
  /// PUT of the whole record.
  models::DnsRecordResponse DnsRecordUpdate(std::string_view crn, std::string_view domainID,
                                            std::string_view recordID, std::string body);
  /// DELETE (delete_).
  void DnsRecordDelete(std::string_view crn, std::string_view domainID, std::string_view recordID);

  // Zone files (zone_file.cpp): bytes pass through unchanged both ways.
  /// "/{crn}/zones/{domainID}/dns_records_bulk".
  static std::string getDnsRecordsBulkURL(std::string_view crn, std::string_view domainID);
  /// Uploads the zone file as the one multipart part "file" named `fileName`
  /// (the path as the caller opened it). The stream is read whole and let go
  /// of at the first send; a resend after a token refresh carries the same
  /// bytes. The envelope's messages, when present, become the result's.
  models::DnsRecordsImportResponse DnsRecordsImport(std::string_view crn, std::string_view domainID,
                                                    std::string fileName, std::shared_ptr<std::istream> file);
  /// Copies the zone file the service answers into `w` unchanged; on a failed
  /// answer writes nothing and throws.
  void DnsRecordsExport(std::string_view crn, std::string_view domainID, std::ostream& w);

  // Zones (zones.cpp). Each takes the instance's CRN in its colon form first.
  /// "/{crn}/zones", or "/{crn}/zones/{domainID}" when domainID is not empty.
  static std::string getDomainsURL(std::string_view crn, std::string_view domainID);
  /// Adds the zone `name`.
  models::DomainResponse DomainCreate(std::string_view crn, const std::string& name);
  /// One page of zones; page and perPage are always sent.
  models::DomainsResponse Domains(std::string_view crn, std::int64_t page, std::int64_t perPage);
  models::DomainResponse DomainShow(std::string_view crn, std::string_view domainID);
  /// The zone's name (DomainShow's result.name).
  std::string GetDomainName(std::string_view crn, std::string_view domainID);
  /// Pauses or resumes the zone.
  models::DomainResponse DomainUpdate(std::string_view crn, std::string_view domainID, bool paused);
  /// Removes the zone (delete_); the answer's message texts (possibly none).
  std::vector<std::string> DomainRemove(std::string_view crn, std::string_view domainID);
  /// Asks the service to check the zone's activation; true when the answer
  /// carries at least one message.
  bool DomainActivationCheck(std::string_view crn, std::string_view domainID);
  void DomainDNSSecShow(std::string_view crn, std::string_view domainID, models::DomainDNSSecResponse& respV);

  // Zone settings (zone_settings.cpp).
  /// "/{crn}/zones/{domainID}/settings", then "/{feature}" when feature is not empty.
  static std::string getDomainSettingsURL(std::string_view crn, std::string_view domainID,
                                          std::string_view feature);
  /// The setting `feature` of the zone, its value typed by the feature
  /// (ResultConvert; an unknown feature keeps the value as decoded).
  models::DomainSettingsResponse DomainSettings(std::string_view crn, std::string_view domainID,
                                                std::string_view feature);
  /// Sends `jsonStr` unchanged as the new setting and fills `respV` with the
  /// answer, its value typed as DomainSettings does.
  void DomainSettingsUpdate(std::string_view crn, std::string_view domainID, std::string_view feature,
                            std::string jsonStr, models::DomainSettingsResponse& respV);
  /// Sets the setting to the text `value` ({"value": value}); the answer's value as decoded.
  models::DomainSettingResponse DomainSettingUpdate(std::string_view crn, std::string_view domainID,
                                                    std::string_view feature, const std::string& value);

  // Caching: purge and the five caching settings (caching.cpp).
  /// Removes the zone's cached files: all of them with `all`, else the URLs
  /// of `files` (sent as {"files": [...]} in order; no body without any).
  /// `all` together with files is refused with errors::InvalidUsageError
  /// before any request.
  models::PurgeResponse CachingPurge(std::string_view crn, std::string_view domainID,
                                     const std::vector<std::string>& files, bool all);
  /// What a read or change of the caching settings came to: only the values
  /// the service answered, and each setting that could not be read or
  /// changed, named by its JSON key in Settings.
  struct CachingSettingsResult {
    models::CachingSettings Settings;
    models::SettingFailures ReadFailures;
    models::SettingFailures WriteFailures;
  };
  /// The five settings, one request each, all at once.
  CachingSettingsResult CachingSettingsGet(std::string_view crn, std::string_view domainID);
  /// Reads the five settings, then changes each one the (verified) input
  /// gives, all at once. A changed setting holds the value the service
  /// answered, a failed change none (its state is unknown); a setting that
  /// was changed is not reported for its read.
  CachingSettingsResult CachingSettingsUpdate(std::string_view crn, std::string_view domainID,
                                              const models::CachingSettings& input);
  // One setting each: the value the service answers, or the request's error.
  // A value of another kind than the setting has (a TTL that is no number, a
  // text setting that is no text) is an error too.
  std::string cachingLevelGet(std::string_view crn, std::string_view domainID);
  std::string developmentModeGet(std::string_view crn, std::string_view domainID);
  /// Seconds, truncated toward zero.
  std::int64_t browserCachingTTLGet(std::string_view crn, std::string_view domainID);
  /// The zone setting "always_online".
  std::string serveStaleContentGet(std::string_view crn, std::string_view domainID);
  /// The zone setting "sort_query_string_for_cache".
  std::string queryStringSortGet(std::string_view crn, std::string_view domainID);
  /// Sends the service's cache level for the caching-level `word`.
  std::string cachingLevelSet(std::string_view crn, std::string_view domainID, const std::string& word);
  std::string developmentModeSet(std::string_view crn, std::string_view domainID, const std::string& mode);
  /// Sends the TTL as a JSON number.
  std::int64_t browserCachingTTLSet(std::string_view crn, std::string_view domainID, std::int64_t seconds);
  std::string serveStaleContentSet(std::string_view crn, std::string_view domainID, const std::string& value);
  std::string queryStringSortSet(std::string_view crn, std::string_view domainID, const std::string& value);

  // Smart routing and tiered caching (routing.cpp).
  /// The routing feature ("smart_routing", "tiered_caching"), one path segment.
  models::RoutingResponse RoutingShow(std::string_view crn, std::string_view domainID,
                                      std::string_view feature);
  /// Switches the feature: {"value": mode}.
  models::RoutingResponse RoutingUpdate(std::string_view crn, std::string_view domainID,
                                        std::string_view feature, const std::string& mode);
  /// The latency analytics under routing/{segment} ("latency"); the segment
  /// is a fixed sub-path whose slashes stay.
  models::RoutingAnalyticsResponse RoutingAnalytics(std::string_view crn, std::string_view domainID,
                                                    std::string_view segment);
  /// The analytics per data centre ("latency/colos").
  models::RoutingAnalyticsColosResponse RoutingAnalyticsColos(std::string_view crn, std::string_view domainID,
                                                              std::string_view segment);

  // Universal SSL setting (universal_ssl.cpp).
  /// "/{crn}/zones/{domainID}/ssl/universal/settings".
  static std::string getUniversalSSLSettingsURL(std::string_view crn, std::string_view domainID);
  models::UniversalSSLSettingsResponse UniversalSSLSettingsShow(std::string_view crn,
                                                                std::string_view domainID);
  /// Turns universal SSL on or off: {"enabled": enabled}.
  models::UniversalSSLSettingsResponse UniversalSSLSettingsUpdate(std::string_view crn,
                                                                  std::string_view domainID, bool enabled);

  // Page rules (page_rules.cpp).
  /// "/{crn}/zones/{zoneID}/pagerules", with "/{pageRuleID}" when pageRuleID is not empty.
  static std::string getPageRuleURL(std::string_view crn, std::string_view zoneID,
                                    std::string_view pageRuleID = {});
  /// POST of the caller's JSON text, sent unchanged.
  models::PageRuleResponse PageRuleCreate(std::string_view crn, std::string_view zoneID,
                                          std::string jsonString);
  models::PageRulesResponse PageRuleList(std::string_view crn, std::string_view zoneID);
  models::PageRuleResponse PageRuleShow(std::string_view crn, std::string_view zoneID,
                                        std::string_view pageRuleID);
  /// PUT of the caller's JSON text, sent unchanged.
  models::PageRuleResponse PageRuleUpdate(std::string_view crn, std::string_view zoneID,
                                          std::string_view pageRuleID, std::string jsonString);
  /// DELETE (delete_): what of the answer fits is returned.
  models::PageRuleResponse PageRuleDelete(std::string_view crn, std::string_view zoneID,
                                          std::string_view pageRuleID);

  // Range applications and their analytics (range_apps.cpp).
  /// "/{crn}/zones/{domainID}/range/apps", with "/{appID}" when appID is not empty.
  static std::string getRangeURL(std::string_view crn, std::string_view domainID,
                                 std::string_view appID = {});
  /// ".../range/analytics/events/bytime" when bytime, else ".../range/analytics/events/summary".
  static std::string getRangeAnalyticsURL(std::string_view crn, std::string_view domainID, bool bytime);
  /// POST of the caller's JSON text, sent unchanged.
  models::RangeResponse RangeCreate(std::string_view crn, std::string_view domainID, std::string body);
  models::RangesResponse RangeList(std::string_view crn, std::string_view domainID);
  models::RangeResponse RangeShow(std::string_view crn, std::string_view domainID, std::string_view appID);
  /// PUT of the caller's JSON text, sent unchanged.
  models::RangeResponse RangeUpdate(std::string_view crn, std::string_view domainID, std::string_view appID,
                                    std::string body);
  /// DELETE (delete_).
  void RangeDelete(std::string_view crn, std::string_view domainID, std::string_view appID);
  /// The report: "metrics", "dimensions", "filters", "sort", "since" and
  /// "until" each only when not empty, "time_delta" only by time and when not
  /// empty; every value as the caller typed it.
  models::RangeAnalyticsResponse RangeAnalytics(std::string_view crn, std::string_view domainID,
                                                const std::string& metrics, const std::string& dimensions,
                                                const std::string& filters, const std::string& sort,
                                                const std::string& since, const std::string& until,
                                                bool bytime, const std::string& time_delta);

  // Workers scripts and routes (workers.cpp).
  /// "/{crn}/workers/scripts" (instance level), with "/{scriptName}" when scriptName is not empty.
  static std::string getWorkersScriptURL(std::string_view crn, std::string_view scriptName = {});
  /// "/{crn}/zones/{zoneID}/workers/routes", with "/{routeID}" when routeID is not empty.
  static std::string getWorkersRouteURL(std::string_view crn, std::string_view zoneID,
                                        std::string_view routeID = {});
  /// POST of the script text itself (not JSON) as "application/javascript".
  models::WorkersScriptResponse WorkersScriptCreate(std::string_view crn, std::string_view scriptName,
                                                    std::string scriptStr);
  /// PUT of the script text itself (not JSON) as "application/javascript".
  models::WorkersScriptResponse WorkersScriptUpdate(std::string_view crn, std::string_view scriptName,
                                                    std::string scriptStr);
  models::WorkersScriptsResponse WorkersScriptList(std::string_view crn);
  /// Copies the script the service answers into `w` unchanged; on a failed
  /// answer writes nothing and throws.
  void WorkersScriptShow(std::string_view crn, std::string_view scriptName, std::ostream& w);
  /// DELETE (delete_): what of the answer fits is returned.
  models::WorkersScriptResponse WorkersScriptDelete(std::string_view crn, std::string_view scriptName);
  /// POST of {"pattern": pattern, "script": scriptName}.
  models::WorkersRouteResponse WorkersRouteCreate(std::string_view crn, std::string_view zoneID,
                                                  const std::string& pattern, const std::string& scriptName);
  /// PUT of {"pattern": pattern, "script": scriptName}.
  models::WorkersRouteResponse WorkersRouteUpdate(std::string_view crn, std::string_view zoneID,
                                                  std::string_view routeID, const std::string& pattern,
                                                  const std::string& scriptName);
  models::WorkersRoutesResponse WorkersRouteList(std::string_view crn, std::string_view zoneID);
  models::WorkersRouteResponse WorkersRouteShow(std::string_view crn, std::string_view zoneID,
                                                std::string_view routeID);
  /// DELETE (delete_): what of the answer fits is returned.
  models::WorkersRouteResponse WorkersRouteDelete(std::string_view crn, std::string_view zoneID,
                                                  std::string_view routeID);

  // Firewall rules and events (firewall.cpp). `feature` is the rule kind as
  // the user names it: "access-rules", "ua-rules" or "lockdowns".
  /// "/{crn}/zones/{domainID}/firewall/{kind}", then "/{fwID}" when fwID is
  /// not empty; kind is feature with "-" as "_", "access_rules" extended to
  /// "access_rules/rules". Without a domain, whatever the kind, the instance's
  /// access rules: "/{crn}/firewall/access_rules/rules" (then "/{fwID}").
  static std::string getFirewallsURL(std::string_view feature, std::string_view crn,
                                     std::string_view domainID, std::string_view fwID = {});
  /// POST of a new rule; the result typed by kind (left untyped for another kind).
  models::FirewallResponse FirewallCreate(std::string_view feature, std::string_view crn,
                                          std::string_view domainID, std::string body);
  /// The rules of a kind. A non-empty `query` is a JSON object whose members
  /// become query parameters: a text as it is, a whole number in decimal,
  /// anything else with an empty value; null adds none. A text that is not a
  /// JSON object throws models::DecodeError before any request.
  models::FirewallListResponse FirewallsList(std::string_view feature, std::string_view crn,
                                             std::string_view domainID, const std::string& query);
  void FirewallShow(std::string_view feature, std::string_view crn, std::string_view domainID,
                    std::string_view fwID, models::FirewallResponse& respV);
  /// PATCH for "access-rules", PUT for the other kinds.
  void FirewallUpdate(std::string_view feature, std::string_view crn, std::string_view domainID,
                      std::string_view fwID, std::string body, models::FirewallResponse& respV);
  /// DELETE (delete_).
  void FirewallDelete(std::string_view feature, std::string_view crn, std::string_view domainID,
                      std::string_view fwID);
  /// One page of the zone's firewall events; "page" is sent only when above 0.
  models::FirewallEventsGetResponse FirewallEventsGet(std::string_view crn, std::string_view domainID,
                                                      int page);

  // WAF packages, groups, rules and setting (waf.cpp).
  /// "/{crn}/zones/{zoneID}/settings/waf".
  static std::string getWafSettingURL(std::string_view crn, std::string_view zoneID);
  /// "/{crn}/zones/{zoneID}/firewall/waf/packages", with "/{packageID}" when packageID is not empty.
  static std::string getWafPackageURL(std::string_view crn, std::string_view zoneID,
                                      std::string_view packageID = {});
  /// The package's ".../groups", with "/{groupID}" when groupID is not empty.
  static std::string getWafGroupURL(std::string_view crn, std::string_view zoneID, std::string_view packageID,
                                    std::string_view groupID = {});
  /// The package's ".../rules", with "/{ruleID}" when ruleID is not empty. The
  /// list's paging goes in the query, never into the path.
  static std::string getWafRuleURL(std::string_view crn, std::string_view zoneID, std::string_view packageID,
                                   std::string_view ruleID = {});
  models::WafSettingResponse WafSettingShow(std::string_view crn, std::string_view zoneID);
  /// Sets the zone's WAF setting: {"value": mode}.
  models::WafSettingResponse WafSettingUpdate(std::string_view crn, std::string_view zoneID,
                                              const std::string& mode);
  /// The one page of packages the service answers by default.
  models::WafPackageArrayResponse WafPackageList(std::string_view crn, std::string_view zoneID);
  models::WafPackageResponse WafPackageShow(std::string_view crn, std::string_view zoneID,
                                            std::string_view packageID);
  /// PATCH of the package with "sensitivity" and "action_mode" each only when
  /// not empty ({} when both are), so one changes without touching the other.
  models::WafPackageResponse WafPackageUpdate(std::string_view crn, std::string_view zoneID,
                                              std::string_view packageID, const std::string& sensitivity,
                                              const std::string& mode);
  /// One page of the package's groups; "page" and "per_page" always sent, as given.
  models::WafGroupArrayResponse WafGroupList(std::string_view crn, std::string_view zoneID,
                                             std::string_view packageID, std::int64_t page,
                                             std::int64_t perPage);
  models::WafGroupResponse WafGroupShow(std::string_view crn, std::string_view zoneID,
                                        std::string_view packageID, std::string_view groupID);
  /// Sets the group's mode: {"mode": mode}.
  models::WafGroupResponse WafGroupUpdate(std::string_view crn, std::string_view zoneID,
                                          std::string_view packageID, std::string_view groupID,
                                          const std::string& mode);
  /// One page of the package's rules; "page" and "per_page" always sent, as given.
  models::WafRuleArrayResponse WafRuleList(std::string_view crn, std::string_view zoneID,
                                           std::string_view packageID, std::int64_t page,
                                           std::int64_t perPage);
  models::WafRuleResponse WafRuleShow(std::string_view crn, std::string_view zoneID,
                                      std::string_view packageID, std::string_view ruleID);
  /// Sets the rule's mode: {"owasp": {"mode": mode}} for exactly "on" or
  /// "off", {"quarn": {"mode": mode}} for any other mode.
  models::WafRuleResponse WafRuleUpdate(std::string_view crn, std::string_view zoneID,
                                        std::string_view packageID, std::string_view ruleID,
                                        const std::string& mode);

  // Rate-limit rules (rate_limits.cpp).
  /// "/{crn}/zones/{domainID}/rate_limits", with "/{ruleID}" when ruleID is not empty.
  static std::string getRatelimitRuleURL(std::string_view crn, std::string_view domainID,
                                         std::string_view ruleID = {});
  /// POST of a new rule; `body` is the caller's JSON text, sent unchanged.
  models::RatelimitRuleResponse RatelimitRuleCreate(std::string_view crn, std::string_view domainID,
                                                    std::string body);
  /// One page of the zone's rules: "page" and "per_page" (100) always sent.
  models::RatelimitRuleListResponse RatelimitRuleList(std::string_view crn, std::string_view domainID,
                                                      int page);
  models::RatelimitRuleResponse RatelimitRuleShow(std::string_view crn, std::string_view domainID,
                                                  std::string_view ruleID);
  /// PUT of the whole rule; `body` is sent unchanged.
  models::RatelimitRuleResponse RatelimitRuleUpdate(std::string_view crn, std::string_view domainID,
                                                    std::string_view ruleID, std::string body);
  /// DELETE (delete_).
  void RatelimitRuleDelete(std::string_view crn, std::string_view domainID, std::string_view ruleID);
  /// The zone's rate-limit report, the whole answer (it has no envelope):
  /// "since" and "until" when not empty, "time_delta" when not 0.
  models::RatelimitAnalyticsResponse RateLimitAnalyticsGet(std::string_view crn, std::string_view domainID,
                                                           const std::string& since, const std::string& until,
                                                           std::int64_t timeDelta);

  // DNS and zone analytics, log pull (analytics.cpp, logpull.cpp).
  /// The zone's DNS queries by `dimension` (omitted when empty) between since
  /// and until (each omitted when empty); the metric is always "queryCount".
  models::DnsAnalyticsResponse DnsAnalyticsGet(std::string_view crn, std::string_view domainID,
                                               const std::string& since, const std::string& until,
                                               const std::string& dimension);
  /// The zone's analytics dashboard from `since` minutes (negative) before now
  /// up to now: "?since={since}&until=0", no query at all when since is 0.
  models::ZoneAnalyticsResponse ZoneAnalyticsGet(std::string_view crn, std::string_view domainID,
                                                 std::int64_t since);
  /// The zone's edge logs as the service answers them, unchanged: with
  /// `availableFields` the list of log fields (no query; the answer must be a
  /// JSON object, returned indented with its text members in key order),
  /// else with a ray id that request's logs ("fields" and "timestamps" when
  /// not empty), else the logs between start and end (also "start", "end"
  /// when not empty, "count" when not -1 and "sample" when not 1).
  std::string Logpull(std::string_view crn, std::string_view domainID, bool availableFields,
                      const std::string& rayID, const std::string& fields, const std::string& start,
                      const std::string& end, std::int64_t count, double sample,
                      const std::string& timestamps);
  /// The logs Logpull returns for a ray id, else for the window (the same
  /// request), handed to `body` piece by piece as they arrive, unchanged and
  /// held nowhere, so an answer of any size passes in little memory (stream_).
  void LogpullStream(std::string_view crn, std::string_view domainID, const std::string& rayID,
                     const std::string& fields, const std::string& start, const std::string& end,
                     std::int64_t count, double sample, const std::string& timestamps,
                     const sdk::http::BodyWriter& body);

  // Certificate packs, custom and origin certificates (certificates.cpp).
  /// "/{crn}/zones/{zoneID}/ssl/certificate_packs/" (the trailing "/" is the
  /// service's), or ".../ssl/certificate_packs/{certID}" when certID is not empty.
  static std::string getCertURL(std::string_view crn, std::string_view zoneID, std::string_view certID = {});
  /// "/{crn}/zones/{zoneID}/custom_certificates", then "/{certID}" when certID is not empty.
  static std::string getCustomCertURL(std::string_view crn, std::string_view zoneID,
                                      std::string_view certID = {});
  /// "/{crn}/zones/{zoneID}/origin_certificates", then "/{certID}" when certID is not empty.
  static std::string getOriginCertificateURL(std::string_view crn, std::string_view zoneID,
                                             std::string_view certID = {});
  /// The zone's certificate packs, custom certificates among them; one answer, no paging.
  models::CertificatePackListResponse ListCerts(std::string_view crn, std::string_view zoneID);
  /// Orders a pack: {"type": certType, "hosts": hosts}.
  models::CertificatePackResponse OrderCert(std::string_view crn, std::string_view zoneID,
                                            const std::string& certType,
                                            const std::vector<std::string>& hosts);
  /// Deletes under custom_certificates for the kinds "custom" and
  /// "legacy_custom" (exactly), else under ssl/certificate_packs (delete_).
  models::DeleteResponse DeleteCert(std::string_view crn, std::string_view zoneID, std::string_view certType,
                                    std::string_view certID);
  models::CustomCertResponse CustomCertShow(std::string_view crn, std::string_view zoneID,
                                            std::string_view certID);
  /// POST of "certificate" and "private_key", and "bundle_method" when not empty.
  models::CustomCertResponse UploadCustomCert(std::string_view crn, std::string_view zoneID,
                                              const models::CustomCertInput& input);
  /// PATCH of each of "certificate", "private_key" and "bundle_method" that is not empty.
  models::CustomCertResponse UpdateCustomCert(std::string_view crn, std::string_view zoneID,
                                              std::string_view certID, const models::CustomCertInput& input);
  /// PUT of {"certificates": [{"id", "priority"}, ...]} in the inputs' order.
  models::CustomCertsResponse CustomCertsPriorityUpdate(std::string_view crn, std::string_view zoneID,
                                                        const models::CertPriorityUpdateInputs& inputs);
  /// POST of the caller's JSON text, unchanged.
  models::OriginCertificateResponse OriginCertificateCreate(std::string_view crn, std::string_view zoneID,
                                                            std::string body);
  /// The zone's origin certificates; one answer, no paging.
  models::OriginCertificatesResponse OriginCertificatesList(std::string_view crn, std::string_view zoneID);
  models::OriginCertificateResponse OriginCertificateShow(std::string_view crn, std::string_view zoneID,
                                                          std::string_view certID);
  /// DELETE (delete_).
  void OriginCertificateDelete(std::string_view crn, std::string_view zoneID, std::string_view certID);

  // Load balancers, pools, monitors and events (load_balancers.cpp).
  // Load balancers belong to a zone; pools, monitors and events to the
  // instance. `body` is the caller's JSON text, sent unchanged.
  /// "/{crn}/zones/{zone}/load_balancers", with "/{id}" when id is not empty.
  static std::string getGlbsURL(std::string_view crn, std::string_view zone, std::string_view id = {});
  /// "/{crn}/load_balancers/pools", with "/{id}" when id is not empty.
  static std::string getGlbPoolsURL(std::string_view crn, std::string_view id = {});
  /// "/{crn}/load_balancers/monitors", with "/{id}" when id is not empty.
  static std::string getGlbMonitorsURL(std::string_view crn, std::string_view id = {});
  /// A pool whose health could not be learned, with the error of its last query.
  struct UnknownPool {
    std::string ID;
    std::string Error;
  };
  using UnknownPools = std::vector<UnknownPool>;
  /// Create, show and update complete the load balancer with its available
  /// pools (getAvailablePools); `unknown` receives the pools whose health
  /// could not be learned.
  models::LoadBalancerResponse GlbCreate(std::string_view crn, std::string_view zone, std::string body,
                                         UnknownPools& unknown);
  /// Every load balancer completed with its available pools; each distinct
  /// pool of the whole list is queried once.
  models::LoadBalancerListResponse GlbList(std::string_view crn, std::string_view zone,
                                           UnknownPools& unknown);
  models::LoadBalancerResponse GlbShow(std::string_view crn, std::string_view zone, std::string_view id,
                                       UnknownPools& unknown);
  models::LoadBalancerResponse GlbUpdate(std::string_view crn, std::string_view zone, std::string_view id,
                                         std::string body, UnknownPools& unknown);
  void GlbDelete(std::string_view crn, std::string_view zone, std::string_view id);
  models::LoadBalancerPoolResponse GlbPoolCreate(std::string_view crn, std::string body);
  models::LoadBalancerPoolListResponse GlbPoolList(std::string_view crn);
  models::LoadBalancerPoolResponse GlbPoolShow(std::string_view crn, std::string_view id);
  models::LoadBalancerPoolResponse GlbPoolUpdate(std::string_view crn, std::string_view id, std::string body);
  void GlbPoolDelete(std::string_view crn, std::string_view id);
  models::LoadBalancerMonitorResponse GlbMonitorCreate(std::string_view crn, std::string body);
  models::LoadBalancerMonitorListResponse GlbMonitorList(std::string_view crn);
  models::LoadBalancerMonitorResponse GlbMonitorShow(std::string_view crn, std::string_view id);
  models::LoadBalancerMonitorResponse GlbMonitorUpdate(std::string_view crn, std::string_view id,
                                                       std::string body);
  void GlbMonitorDelete(std::string_view crn, std::string_view id);
  /// The pool's "healthy" flag; throws what GlbPoolShow throws.
  bool GetPoolHealthyStatus(std::string_view crn, std::string_view poolID);
  /// Fills AvailablePools of every load balancer ("2/3", or with the count of
  /// pools whose health is unknown, "1/3 (1 unknown)"): each distinct pool id
  /// of them all is asked for once, several at a time (support::Parallelize).
  /// A query answered 429 or 503 is sent again a few times after the pause
  /// the answer asks for (a few seconds at most); a pool whose query still
  /// fails is unknown, never counted as down. Returns the unknown pools in
  /// the order the load balancers name them.
  UnknownPools getAvailablePools(std::string_view crn, std::vector<models::LoadBalancer>& lbs);
  /// The health events; each filter is sent as its query parameter only when
  /// it is not empty ("since", "until", "origin_name", "pool_name",
  /// "origin_healthy", "pool_healthy").
  models::GlbEventsGetResponse GlbEventsGet(std::string_view crn, const std::string& since,
                                            const std::string& until, const std::string& originName,
                                            const std::string& poolName, const std::string& originHealthy,
                                            const std::string& poolHealthy);

 private:
  // Sends once, and on a 401 again after the token refresh.
  sdk::http::Response send(const std::function<sdk::http::Response()>& attempt);
  // Replaces the token unless another task did so since `seenAttempts` was
  // read; throws that refresh's error when it failed.
  void refreshToken(std::uint64_t seenAttempts);
  void setAuthorization(const std::string& token);

  sdk::rest::Client client;
  sdk::plugin::PluginContext& pc;
  Endpoints endpoints;
  std::string quarnEndpoint;
  std::string rcEndpoint;
  std::string catalogEndpoint;

  // Refresh attempts so far, counted once the new header set is in place; a
  // send remembers the count it started under, so a task whose 401 came from
  // a token already replaced does not refresh again.
  std::atomic<std::uint64_t> refreshAttempts{0};
  std::mutex refreshMu;
  std::exception_ptr lastRefreshError;  // guarded by refreshMu
};

/// The client of a run.
std::unique_ptr<QuarnClient> NewQuarnClient(sdk::plugin::PluginContext& pc);

}  // namespace quarn::api
