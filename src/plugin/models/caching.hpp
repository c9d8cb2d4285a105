#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/response.hpp"
#include "plugin/models/setting_failure.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// A zone's five caching settings as one record (the input of the update and
// the result of both caching-settings commands), the envelopes the single
// settings arrive in, the purge answer, and the input words with the service
// values they stand for.
namespace quarn::models {

/// The caching-level words, in the order help lists them.
extern const std::vector<std::string> CACHING_LEVEL_CHOICES;
/// Caching-level word -> the service's cache level.
extern const std::map<std::string, std::string> CACHING_LEVEL_MAP;

/// The browser-expiration words, in the order help lists them.
extern const std::vector<std::string> BROWSER_EXPIRATION_CHOICES;
/// Browser-expiration word -> seconds.
extern const std::map<std::string, std::int64_t> BROWSER_EXPIRATION_MAP;

/// The caching settings of a zone. As a result it holds only what the service
/// really answered: a setting that could not be read or changed stays empty
/// (the TTL absent), so it is neither shown nor written as JSON. As the
/// update's input the texts are the options as typed.
struct CachingSettings {
  /// The service's cache level (basic, simplified, aggressive); as input, the caching-level word.
  std::string CachingLevel{};
  /// Browser cache time-to-live in seconds. 0 ("respect existing headers")
  /// is a value like any other, so only an absent TTL is left out.
  std::optional<std::int64_t> BrowserExpiration{};
  std::string DevelopmentMode{};
  /// The zone setting "always_online".
  std::string ServeStaleContent{};
  /// The zone setting "sort_query_string_for_cache".
  std::string QueryStringSort{};
  /// The browser-expiration word as typed; never in JSON.
  std::string BrowserExpirationInput{};

  /// Checks the update's input and throws the first failure as
  /// errors::InvalidUsageError: no setting at all, then a caching level, a
  /// browser expiration, a development mode, a serve-stale-content or a
  /// query-string-sort value that is not one of its words (compared
  /// exactly). A browser-expiration word sets BrowserExpiration to its
  /// seconds first.
  void Verify();

  /// Detail table: Browser Expiration, Caching Level, Development Mode, Serve
  /// Stale Content, Query String Sort by their display texts (an empty cell
  /// for a value without one); a setting that is empty has no row.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using C = CachingSettings;
    return Record<C>("CachingSettings", Field("cache_level", &C::CachingLevel, kOmitEmpty),
                     Field("browser_cache_ttl", &C::BrowserExpiration, kOmitEmpty),
                     Field("development_mode", &C::DevelopmentMode, kOmitEmpty),
                     Field("serve_stale_content", &C::ServeStaleContent, kOmitEmpty),
                     Field("query_string_sort", &C::QueryStringSort, kOmitEmpty));
  }
};

/// One text-valued caching setting as the service answers it.
struct cachingLevelResult {
  std::string ID;
  /// Absent when the answer holds no value.
  std::optional<std::string> Value;
  bool Editable = false;
  std::string ModifiedOn;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = cachingLevelResult;
    return Record<R>("cachingLevelResult", Field("id", &R::ID), Field("value", &R::Value),
                     Field("editable", &R::Editable), Field("modified_on", &R::ModifiedOn));
  }
};

/// The browser cache TTL as the service answers a change of it.
struct browserCachingTTLResult {
  std::string ID;
  /// Seconds; absent when the answer holds no value.
  std::optional<std::int64_t> Value;
  bool Editable = false;
  std::string ModifiedOn;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = browserCachingTTLResult;
    return Record<R>("browserCachingTTLResult", Field("id", &R::ID), Field("value", &R::Value),
                     Field("editable", &R::Editable), Field("modified_on", &R::ModifiedOn));
  }
};

using CachingLevelResponse = LegacyEnvelope<cachingLevelResult>;
using DevelopmentModeResponse = LegacyEnvelope<cachingLevelResult>;
using BroswerCachingTTLResponse = LegacyEnvelope<browserCachingTTLResult>;
using PurgeResponse = LegacyEnvelope<DeleteResult>;

}  // namespace quarn::models
