#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// A zone's page rules (a URL pattern with setting overrides for matching
// requests) as the service sends them, and the JSON-input help of the page
// rule create and update commands. The commands send the user's JSON as it
// is; these records are only read and shown.
namespace quarn::models {

struct Constraint {
  /// "matches" and the like.
  std::string Operator;
  /// The URL pattern.
  std::string Value;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<Constraint>("Constraint", Field("operator", &Constraint::Operator),
                              Field("value", &Constraint::Value));
  }
};

struct Target {
  /// What the constraint applies to: "url".
  std::string Kind;
  models::Constraint Constraint;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<Target>("Target", Field("target", &Target::Kind), Field("constraint", &Target::Constraint));
  }
};

/// One setting override: "id" names the setting, "value" (of a kind that
/// depends on the id, or missing) sets it.
using PageRuleAction = std::map<std::string, utils::Value>;

struct PageRule {
  std::string ID;
  /// As received, not parsed.
  std::string CreatedOn;
  std::string ModifiedOn;
  /// The service sends exactly one.
  std::vector<models::Target> Targets;
  std::vector<PageRuleAction> Actions;
  /// "active" or "disabled".
  std::string Status;
  std::int64_t Priority = 0;

  /// The id, the first target's URL pattern, the status and the priority as
  /// lines, then an Action ID / Value table with one row per action.
  void Show(sdk::terminal::UI& ui) const;

  // The JSON input of page-rule-create and page-rule-update.
  std::string GetDescription(std::string_view field) const;
  std::string GetJSONSample() const;
  std::vector<std::string> GetOptionalFields() const;
  std::vector<std::string> GetRequiredFields() const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = PageRule;
    return Record<R>("PageRule", Field("id", &R::ID), Field("created_on", &R::CreatedOn),
                     Field("modified_on", &R::ModifiedOn), Field("targets", &R::Targets),
                     Field("actions", &R::Actions), Field("status", &R::Status),
                     Field("priority", &R::Priority));
  }
};

struct PageRules : List<PageRule> {
  using List::List;

  /// ID, Target, Status, Priority; nothing at all for an empty list.
  void Show(sdk::terminal::UI& ui) const;
};

/// The value cell of an action in the page rule view.
std::string PageRuleActionValue(const PageRuleAction& action);

using PageRuleResponse = LegacyEnvelope<PageRule>;
using PageRulesResponse = LegacyEnvelope<PageRules>;

}  // namespace quarn::models
