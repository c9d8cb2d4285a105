#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <ostream>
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

// The one client of a run through which the plug-in talks to the service, the
// resource controller and the resource catalog. Operations throw what the
// REST layer throws (transport errors, sdk::rest::ErrorResponse, decoding
// errors) or the token refresh's error, unchanged; the service's envelope is
// never read here.
namespace quarn::api {

/// Throws sdk::rest::ErrorResponse with `statusCode` and the envelope's
/// `errors` (compact JSON) as its message: the failure of an answer that came
/// with a success status but says success false.
[[noreturn]] void FailEnvelope(const utils::Value& errors, int statusCode);

/// Fails (as FailEnvelope) when `body` is a JSON object whose "success" is
/// false and whose "errors" is a non-empty list; any other body passes.
void CheckEnvelopeBody(const std::string& body, int statusCode);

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
  /// request again. Returns the answer of the last send. An envelope that says
  /// success false and holds errors fails the operation (FailEnvelope).
  sdk::http::Response do_(sdk::rest::Request& request);
  /// As above, the answer put into `result` (an output stream receives the raw
  /// body, anything else is decoded from the JSON body).
  template <class T>
  sdk::http::Response do_(sdk::rest::Request& request, T& result) {
    auto response = send([&] { return client.Do(request, result); });
    if constexpr (requires {
                    { result.Success } -> std::convertible_to<bool>;
                    result.Errors.has_value();
                  }) {
      if (!result.Success && result.Errors && !result.Errors->empty())
        FailEnvelope(models::ToJSON(result.Errors), response.StatusCode);
    } else if constexpr (std::is_same_v<T, utils::Value> || std::is_same_v<T, nlohmann::json>) {
      CheckEnvelopeBody(response.Body, response.StatusCode);
    }
    return response;
  }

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
  /// DELETE; any 2xx answer is success, its body is not read.
  void delete_(std::string_view path);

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
                                            const std::string& direction, const std::string& match, int page,
                                            int perPage);
  models::DnsRecordResponse DnsRecordShow(std::string_view crn, std::string_view domainID,
                                          std::string_view recordID);
  /// PUT of the whole record.
  models::DnsRecordResponse DnsRecordUpdate(std::string_view crn, std::string_view domainID,
                                            std::string_view recordID, std::string body);
  /// DELETE; the answer's body is not read.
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
  models::DomainsResponse Domains(std::string_view crn, int page, int perPage);
  models::DomainResponse DomainShow(std::string_view crn, std::string_view domainID);
  /// The zone's name (DomainShow's result.name).
  std::string GetDomainName(std::string_view crn, std::string_view domainID);
  /// Pauses or resumes the zone.
  models::DomainResponse DomainUpdate(std::string_view crn, std::string_view domainID, bool paused);
  /// Removes the zone; the answer's message texts (possibly none).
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

  // Smart routing and tiered caching (routing.cpp).

  // Universal SSL setting (universal_ssl.cpp).

  // Page rules (page_rules.cpp).

  // Range applications and their analytics (range_apps.cpp).

  // Workers scripts and routes (workers.cpp).

  // Firewall rules and events (firewall.cpp).

  // WAF packages, groups, rules and setting (waf.cpp).

  // Rate-limit rules (rate_limits.cpp).

  // DNS and zone analytics, log pull (analytics.cpp, logpull.cpp).

  // Certificate packs, custom and origin certificates (certificates.cpp).

  // Load balancers, pools, monitors and events (load_balancers.cpp).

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
