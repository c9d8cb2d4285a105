#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// A zone's rate-limiting rules and its rate-limit analytics. A rule says which
// requests it counts, how many are allowed in a period, which requests bypass
// it and what happens above the threshold. Empty members of a rule are left
// out of its JSON; its nested objects are always written.
namespace quarn::models {

struct responseHeaders {
  std::string Name;
  std::string OP;
  std::string Value;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = responseHeaders;
    return Record<R>("responseHeaders", Field("name", &R::Name, kOmitEmpty), Field("op", &R::OP, kOmitEmpty),
                     Field("value", &R::Value, kOmitEmpty));
  }
};

struct matchRequest {
  std::vector<std::string> Methods;
  std::vector<std::string> Schemes;
  std::string URL;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = matchRequest;
    return Record<R>("matchRequest", Field("methods", &R::Methods, kOmitEmpty),
                     Field("schemes", &R::Schemes, kOmitEmpty), Field("url", &R::URL, kOmitEmpty));
  }
};

struct matchResponse {
  std::vector<std::uint32_t> Status;
  std::vector<responseHeaders> Headers;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = matchResponse;
    return Record<R>("matchResponse", Field("status", &R::Status, kOmitEmpty),
                     Field("headers", &R::Headers, kOmitEmpty));
  }
};

struct ratelimitRuleMatch {
  matchRequest Request;
  matchResponse Response;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = ratelimitRuleMatch;
    return Record<R>("ratelimitRuleMatch", Field("request", &R::Request), Field("response", &R::Response));
  }
};

struct ratelimitRuleBypass {
  std::string Name;
  std::string Value;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = ratelimitRuleBypass;
    return Record<R>("ratelimitRuleBypass", Field("name", &R::Name, kOmitEmpty),
                     Field("value", &R::Value, kOmitEmpty));
  }
};

struct actionResponse {
  std::string ContentType;
  std::string Body;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = actionResponse;
    return Record<R>("actionResponse", Field("content_type", &R::ContentType, kOmitEmpty),
                     Field("body", &R::Body, kOmitEmpty));
  }
};

struct ratelimitRuleAction {
  std::string Mode;
  /// Seconds.
  std::uint32_t Timeout = 0;
  actionResponse Response;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = ratelimitRuleAction;
    return Record<R>("ratelimitRuleAction", Field("mode", &R::Mode, kOmitEmpty),
                     Field("timeout", &R::Timeout, kOmitEmpty), Field("response", &R::Response));
  }
};

struct RatelimitRule {
  std::string ID;
  bool Disabled = false;
  std::string Description;
  ratelimitRuleMatch Match;
  std::vector<ratelimitRuleBypass> Bypass;
  std::int64_t Threshold = 0;
  /// Seconds.
  std::int64_t Period = 0;
  ratelimitRuleAction Action;

  /// Detail table: ID, Enabled ("true" or "false", never translated: the
  /// inverse of Disabled), Description, the match criteria, the action, the
  /// bypass entries, Threshold and Period; nesting shown by indented labels.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = RatelimitRule;
    return Record<R>("RatelimitRule", Field("id", &R::ID, kOmitEmpty),
                     Field("disabled", &R::Disabled, kOmitEmpty),
                     Field("description", &R::Description, kOmitEmpty), Field("match", &R::Match),
                     Field("bypass", &R::Bypass, kOmitEmpty), Field("threshold", &R::Threshold, kOmitEmpty),
                     Field("period", &R::Period, kOmitEmpty), Field("action", &R::Action));
  }
};

struct RatelimitRules : List<RatelimitRule> {
  using List::List;

  /// List table ID, Description, URL, Enabled, Threshold, Period, Action; one row per rule.
  void Show(sdk::terminal::UI& ui) const;
};

using RatelimitRuleResponse = Envelope<RatelimitRule>;
using RatelimitRuleListResponse = PagedEnvelope<RatelimitRules>;

/// Counts of what rate limiting did with requests.
struct RatelimitAnalytics {
  std::int64_t All = 0;
  std::int64_t Error = 0;
  std::int64_t Allow = 0;
  std::int64_t Simulate = 0;
  std::int64_t Ban = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = RatelimitAnalytics;
    return Record<R>("RatelimitAnalytics", Field("all", &R::All), Field("error", &R::Error),
                     Field("allow", &R::Allow), Field("simulate", &R::Simulate), Field("ban", &R::Ban));
  }
};

/// One rule's counts in one interval: in all, and per data centre.
struct RatelimitAnalyticsRule {
  RatelimitAnalytics Action;
  std::optional<std::map<std::string, RatelimitAnalytics>> Colos;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = RatelimitAnalyticsRule;
    return Record<R>("RatelimitAnalyticsRule", Field("actions", &R::Action), Field("colos", &R::Colos));
  }
};

/// One interval of the report: the counts by rule id.
struct RatelimitAnalyticsItem {
  std::string Since;
  std::string Until;
  std::optional<std::map<std::string, RatelimitAnalyticsRule>> Rules;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = RatelimitAnalyticsItem;
    return Record<R>("RatelimitAnalyticsItem", Field("since", &R::Since), Field("until", &R::Until),
                     Field("rules", &R::Rules));
  }
};

/// The rate-limit report, the whole answer body (no envelope).
struct RatelimitAnalyticsResponse {
  std::string Since;
  std::string Until;
  /// Seconds per interval.
  std::int64_t TimeDela = 0;
  std::optional<std::map<std::string, std::string>> Labels;
  List<RatelimitAnalyticsItem> Timeseries;

  /// Table Rule ID, Since, Until, All, Error, Allow, Simulate, Ban: one row
  /// per rule of each interval, intervals in the order received.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = RatelimitAnalyticsResponse;
    return Record<R>("RatelimitAnalyticsResponse", Field("since", &R::Since), Field("until", &R::Until),
                     Field("time_delta", &R::TimeDela), Field("labels", &R::Labels),
                     Field("timeseries", &R::Timeseries));
  }
};

}  // namespace quarn::models
