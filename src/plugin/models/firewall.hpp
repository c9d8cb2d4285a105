#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "plugin/models/time.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// The three kinds of firewall rule (access rules, user-agent rules and
// lockdowns) and a zone's firewall events. The service answers every rule call
// with the same envelope whatever the kind, so the responses keep the result
// as decoded and convert it afterwards into the record of the kind the command
// names ("access-rules", "ua-rules", "lockdowns").
namespace quarn::models {

/// A target/value pair of a rule.
struct FirewallConfiguration {
  std::string Target;
  std::string Value;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = FirewallConfiguration;
    return Record<D>("FirewallConfiguration", Field("target", &D::Target, kOmitEmpty),
                     Field("value", &D::Value, kOmitEmpty));
  }
};

/// Where an access rule applies: the whole instance or one zone.
struct AccessRuleScope {
  std::string ID;
  std::string Email;
  std::string Name;
  std::string Type;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = AccessRuleScope;
    return Record<D>("AccessRuleScope", Field("id", &D::ID, kOmitEmpty),
                     Field("email", &D::Email, kOmitEmpty), Field("name", &D::Name, kOmitEmpty),
                     Field("type", &D::Type, kOmitEmpty));
  }
};

struct AccessRule {
  std::string ID;
  std::string Notes;
  std::vector<std::string> AllowedModes;
  std::string Mode;
  FirewallConfiguration Configuration;
  AccessRuleScope Scope;
  /// The zero time (0001-01-01T00:00:00Z) when the service sent none.
  Time CreatedOn;
  Time ModifiedOn;

  /// Detail table: ID, Scope with its type indented (through the scope
  /// display map, "" for a type it lacks), Mode, Created On, Modified On,
  /// Configuration with Target and Value indented, Notes.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = AccessRule;
    return Record<D>("AccessRule", Field("id", &D::ID, kOmitEmpty), Field("notes", &D::Notes, kOmitEmpty),
                     Field("allowed_modes", &D::AllowedModes, kOmitEmpty),
                     Field("mode", &D::Mode, kOmitEmpty), Field("configuration", &D::Configuration),
                     Field("scope", &D::Scope), Field("created_on", &D::CreatedOn),
                     Field("modified_on", &D::ModifiedOn));
  }
};

struct UserAgentRule {
  std::string ID;
  std::string Description;
  std::string Mode;
  FirewallConfiguration Configuration;
  bool Paused = false;

  /// Detail table: ID, Description, Mode, Configuration with Target and
  /// Value indented. Paused is not shown.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = UserAgentRule;
    return Record<D>("UserAgentRule", Field("id", &D::ID), Field("description", &D::Description),
                     Field("mode", &D::Mode), Field("configuration", &D::Configuration),
                     Field("paused", &D::Paused));
  }
};

struct ZoneLockdown {
  std::string ID;
  std::string Description;
  std::optional<std::vector<std::string>> URLs;
  std::optional<std::vector<FirewallConfiguration>> Configurations;
  bool Paused = false;

  /// Detail table: ID, Description, URLs with one row per URL (empty
  /// label), Configuration with Target and Value indented for each
  /// configuration, Paused.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = ZoneLockdown;
    return Record<D>("ZoneLockdown", Field("id", &D::ID), Field("description", &D::Description),
                     Field("urls", &D::URLs), Field("configurations", &D::Configurations),
                     Field("paused", &D::Paused));
  }
};

struct AccessRules : List<AccessRule> {
  using List::List;

  /// List table ID, Scope.Type, Mode, Configuration.Target, Configuration.Value.
  void Show(sdk::terminal::UI& ui) const;
};

struct UserAgentRules : List<UserAgentRule> {
  using List::List;

  /// List table ID, Description, Paused.
  void Show(sdk::terminal::UI& ui) const;
};

struct ZoneLockdowns : List<ZoneLockdown> {
  using List::List;

  /// List table ID, Description, Paused.
  void Show(sdk::terminal::UI& ui) const;
};

/// The converted result of a firewall response: nothing until ResultConvert
/// has typed it, then the record of the rule kind. It is never read from
/// JSON; its JSON is the record's (null while there is none), and its view
/// the record's (nothing while there is none).
template <class... Records>
struct FirewallResult {
  std::variant<std::monostate, Records...> Typed;

  /// Whether ResultConvert has typed the result.
  bool has_value() const { return Typed.index() != 0; }

  void Show(sdk::terminal::UI& ui) const {
    std::visit(
        [&](const auto& r) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(r)>, std::monostate>) r.Show(ui);
        },
        Typed);
  }
};

template <class... Records>
void ReadJSON(const utils::Value&, FirewallResult<Records...>&, json_fields::Reader&) {}

template <class... Records>
utils::Value WriteJSON(const FirewallResult<Records...>& result) {
  return std::visit(
      [](const auto& r) -> utils::Value {
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, std::monostate>) {
          return nullptr;
        } else {
          return ToJSON(r);
        }
      },
      result.Typed);
}

using FirewallRule = FirewallResult<AccessRule, UserAgentRule, ZoneLockdown>;
using FirewallRules = FirewallResult<AccessRules, UserAgentRules, ZoneLockdowns>;

/// The answer about one rule of any kind.
struct FirewallResponse {
  /// The result object as decoded.
  std::map<std::string, utils::Value> Raw;
  FirewallRule Result;
  models::ResultInfo ResultInfo;

  /// Types the result for the rule kind (exact texts): "access-rules" as an
  /// AccessRule, "ua-rules" as a UserAgentRule, "lockdowns" as a
  /// ZoneLockdown; a member whose JSON kind does not fit leaves its field
  /// empty. Throws std::runtime_error T("Unknow domain feature {{.Feature}}")
  /// for any other kind, leaving Result unset.
  void ResultConvert(std::string_view kind);

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = FirewallResponse;
    return Record<D>("FirewallResponse", Field("result", &D::Raw), Field("Result", &D::Result),
                     Field("result_info", &D::ResultInfo));
  }
};

/// The answer listing the rules of one kind.
struct FirewallListResponse {
  bool Success = false;
  ResponseInfos Errors;
  ResponseInfos Messages;
  /// The result list as decoded.
  std::optional<std::vector<std::map<std::string, utils::Value>>> Raw;
  FirewallRules Result;
  models::ResultInfo ResultInfo;

  /// As FirewallResponse::ResultConvert, into AccessRules, UserAgentRules or ZoneLockdowns.
  void ResultConvert(std::string_view kind);

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = FirewallListResponse;
    return Record<D>("FirewallListResponse", Field("success", &D::Success), Field("errors", &D::Errors),
                     Field("messages", &D::Messages), Field("result", &D::Raw), Field("Result", &D::Result),
                     Field("result_info", &D::ResultInfo));
  }
};

struct RuleInfo {
  std::string Value;
  std::string Type;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<RuleInfo>("RuleInfo", Field("value", &RuleInfo::Value, kOmitEmpty),
                            Field("type", &RuleInfo::Type, kOmitEmpty));
  }
};

/// One request a firewall rule acted on.
struct FirewallEvents {
  std::string ID;
  std::string Country;
  std::string IP;
  std::string Protocol;
  std::string Method;
  std::string Host;
  std::string UserAgent;
  std::string URI;
  std::int64_t RequestDuration = 0;
  std::vector<std::string> TriggeredRuleIDs;
  std::string Action;
  /// The edge data centre that saw the request.
  std::string Location;
  /// As received.
  std::string OccurredAt;
  std::vector<std::string> RuleDetail;
  std::string RuleMessage;
  std::string Type;
  models::RuleInfo RuleInfo;
  std::string RuleID;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = FirewallEvents;
    return Record<D>(
        "FirewallEvents", Field("id", &D::ID, kOmitEmpty), Field("country", &D::Country, kOmitEmpty),
        Field("ip", &D::IP, kOmitEmpty), Field("protocol", &D::Protocol, kOmitEmpty),
        Field("method", &D::Method, kOmitEmpty), Field("host", &D::Host, kOmitEmpty),
        Field("user_agent", &D::UserAgent, kOmitEmpty), Field("uri", &D::URI, kOmitEmpty),
        Field("request_duration", &D::RequestDuration, kOmitEmpty),
        Field("triggered_rule_ids", &D::TriggeredRuleIDs, kOmitEmpty),
        Field("action", &D::Action, kOmitEmpty), Field("zoraruzura_location", &D::Location, kOmitEmpty),
        Field("occurred_at", &D::OccurredAt, kOmitEmpty), Field("rule_detail", &D::RuleDetail, kOmitEmpty),
        Field("rule_message", &D::RuleMessage, kOmitEmpty), Field("type", &D::Type, kOmitEmpty),
        Field("rule_info", &D::RuleInfo), Field("rule_id", &D::RuleID, kOmitEmpty));
  }
};

struct FirewallEventsResultInfo {
  /// The service's cursor to the next page.
  std::string NextPageID;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<FirewallEventsResultInfo>("FirewallEventsResultInfo",
                                            Field("next_page_id", &FirewallEventsResultInfo::NextPageID));
  }
};

/// One page of a zone's firewall events; shown and printed whole.
struct FirewallEventsGetResponse : PagedEnvelope<List<FirewallEvents>, FirewallEventsResultInfo> {
  /// For each event in turn a table of its own headed T("Event Details") and
  /// T("Request Details"), whose cells are "label: value"; nothing for no events.
  void Show(sdk::terminal::UI& ui) const;
};

}  // namespace quarn::models
