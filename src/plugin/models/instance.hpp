#pragma once

#include <cstdint>
#include <string>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "sdk/skyvar/crn/crn.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// Service instances as the platform's resource controller lists them; also
// the records of the plug-in's instance cache.
namespace quarn::models {

struct Instance {
  std::string ID;
  std::string Guid;
  std::string Url;
  /// The three times are kept as the texts received.
  std::string CreatedAt;
  std::string UpdatedAt;
  std::string DeletedAt;
  std::string Name;
  std::string RegionID;
  std::string AccountID;
  std::string ResourcePlanID;
  std::string ResourceGroupID;
  std::string ResourceGroupCrn;
  std::string TargetCrn;
  sdk::crn::CRN Crn;
  std::string State;
  std::string Type;
  std::string ResourceID;
  std::string DashboardUrl;
  utils::Value LastOperation;
  std::string ResourceAliasesUrl;
  std::string ResourceBindingsUrl;
  std::string ResourceKeysUrl;
  bool Migrated = false;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using I = Instance;
    return Record<I>(
        "Instance", Field("id", &I::ID), Field("guid", &I::Guid), Field("url", &I::Url),
        Field("created_at", &I::CreatedAt), Field("updated_at", &I::UpdatedAt),
        Field("deleted_at", &I::DeletedAt), Field("name", &I::Name), Field("region_id", &I::RegionID),
        Field("account_id", &I::AccountID), Field("resource_plan_id", &I::ResourcePlanID),
        Field("resource_group_id", &I::ResourceGroupID), Field("resource_group_crn", &I::ResourceGroupCrn),
        Field("target_crn", &I::TargetCrn), Field("crn", &I::Crn), Field("state", &I::State),
        Field("type", &I::Type), Field("resource_id", &I::ResourceID),
        Field("dashboard_url", &I::DashboardUrl), Field("last_operation", &I::LastOperation),
        Field("resource_aliases_url", &I::ResourceAliasesUrl),
        Field("resource_bindings_url", &I::ResourceBindingsUrl),
        Field("resource_keys_url", &I::ResourceKeysUrl), Field("migrated", &I::Migrated));
  }
};

struct Instances : List<Instance> {
  using List::List;

  /// A list table Name, Location, State, Service Name: one row per instance
  /// in list order with its name, region, state and its CRN's service name.
  void Show(sdk::terminal::UI& ui) const;
};

/// One page of the resource controller's instance list.
struct InstancesResponse {
  std::int64_t RowsCount = 0;
  /// The path of the next page; empty on the last page.
  std::string NextUrl;
  Instances Resources;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<InstancesResponse>("InstancesResponse", Field("rows_count", &InstancesResponse::RowsCount),
                                     Field("next_url", &InstancesResponse::NextUrl),
                                     Field("resources", &InstancesResponse::Resources));
  }
};

}  // namespace quarn::models
