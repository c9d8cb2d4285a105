#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// A zone's web application firewall as the service sends it: the on/off
// setting, the rule packages, and the groups and rules of a package. These
// records are only read and shown; the update operations send bodies of their
// own.
namespace quarn::models {

struct WafPackage {
  std::string ID;
  std::string Name;
  std::string Description;
  std::string ZoneID;
  std::string DetectionMode;
  // Absent (key missing or null) is not the same as empty: an absent value
  // has no detail row and shows "N/A" in the list, an empty one an empty cell.
  std::optional<std::string> Status;
  std::optional<std::string> Sensitivity;
  std::optional<std::string> ActionMode;

  /// Detail table: ID, Name, Description, Detection Mode, Domain ID, then
  /// Status, Sensitivity and Action Mode each only when present.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using P = WafPackage;
    return Record<P>(
        "WafPackage", Field("id", &P::ID, kOmitEmpty), Field("name", &P::Name, kOmitEmpty),
        Field("description", &P::Description, kOmitEmpty), Field("zone_id", &P::ZoneID, kOmitEmpty),
        Field("detection_mode", &P::DetectionMode, kOmitEmpty), Field("status", &P::Status, kOmitEmpty),
        Field("sensitivity", &P::Sensitivity, kOmitEmpty), Field("action_mode", &P::ActionMode, kOmitEmpty));
  }
};

struct WafPackages : List<WafPackage> {
  using List::List;

  /// List table ID, Name, Detection Mode, Sensitivity, Action Mode; an absent
  /// sensitivity or action mode shows "N/A".
  void Show(sdk::terminal::UI& ui) const;
};

struct WafGroup {
  std::string ID;
  std::string Name;
  std::string Description;
  std::string Mode;
  std::vector<std::string> AllowedModes;
  std::string PackageID;
  std::int64_t RulesCount = 0;
  std::int64_t ModifiedRulesCount = 0;

  /// Detail table: ID, Name, Description, Mode, Number of rules, Number of modified rules.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using G = WafGroup;
    return Record<G>("WafGroup", Field("id", &G::ID, kOmitEmpty), Field("name", &G::Name, kOmitEmpty),
                     Field("description", &G::Description, kOmitEmpty), Field("mode", &G::Mode, kOmitEmpty),
                     Field("allowed_modes", &G::AllowedModes, kOmitEmpty),
                     Field("package_id", &G::PackageID, kOmitEmpty),
                     Field("rules_count", &G::RulesCount, kOmitEmpty),
                     Field("modified_rules_count", &G::ModifiedRulesCount, kOmitEmpty));
  }
};

struct WafGroups : List<WafGroup> {
  using List::List;

  /// List table ID, Name, Mode, Number of rules, Number of modified rules.
  void Show(sdk::terminal::UI& ui) const;
};

/// The group a rule belongs to.
struct GroupInfo {
  std::string ID;
  std::string Name;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<GroupInfo>("GroupInfo", Field("id", &GroupInfo::ID), Field("name", &GroupInfo::Name));
  }
};

struct WafRule {
  std::string ID;
  std::string Description;
  std::string Priority;
  std::string PackageID;
  GroupInfo Group;
  std::string Mode;
  std::string DefaultMode;
  std::vector<std::string> AllowedModes;

  /// Detail table: ID, Description, Mode, Allowed Mode (joined with ","),
  /// Priority, Group ID, Group Name.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = WafRule;
    return Record<R>("WafRule", Field("id", &R::ID, kOmitEmpty),
                     Field("description", &R::Description, kOmitEmpty),
                     Field("priority", &R::Priority, kOmitEmpty),
                     Field("package_id", &R::PackageID, kOmitEmpty), Field("group", &R::Group),
                     Field("mode", &R::Mode, kOmitEmpty), Field("default_mode", &R::DefaultMode, kOmitEmpty),
                     Field("allowed_modes", &R::AllowedModes, kOmitEmpty));
  }
};

struct WafRules : List<WafRule> {
  using List::List;

  /// List table ID, Description, Mode, Priority.
  void Show(sdk::terminal::UI& ui) const;
};

/// The zone setting "waf". The setting commands print it with a table of their own.
struct WafSetting {
  std::string ID;
  /// The service's "on" or "off".
  std::string Mode;
  bool Editable = false;
  /// As received.
  std::string ModifiedOn;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using S = WafSetting;
    return Record<S>("WafSetting", Field("id", &S::ID), Field("value", &S::Mode),
                     Field("editable", &S::Editable), Field("modified_on", &S::ModifiedOn));
  }
};

using WafPackageResponse = LegacyEnvelope<WafPackage>;
using WafPackageArrayResponse = LegacyPagedEnvelope<WafPackages, PageInfo>;
using WafGroupResponse = LegacyEnvelope<WafGroup>;
using WafGroupArrayResponse = LegacyPagedEnvelope<WafGroups, PageInfo>;
using WafRuleResponse = LegacyEnvelope<WafRule>;
using WafRuleArrayResponse = LegacyPagedEnvelope<WafRules, PageInfo>;
using WafSettingResponse = LegacyEnvelope<WafSetting>;

}  // namespace quarn::models
