#pragma once

#include <cstdint>
#include <string>

// Records the host keeps in its configuration files. Their JSON forms live
// with the stores that read and write them (core_config).
namespace sdk::models {

/// The account the host targets.
struct Account {
  std::string GUID;
  std::string Name;
  std::string Owner;
  bool operator==(const Account&) const = default;
};

/// The region the host targets; stored as three separate keys, not as a record.
struct Region {
  std::string ID;
  std::string Name;
  std::string Type;
  bool operator==(const Region&) const = default;
};

/// The resource group the host targets.
struct ResourceGroup {
  std::string GUID;
  std::string Name;
  std::string State;
  bool Default = false;
  std::string QuotaID;
  bool operator==(const ResourceGroup&) const = default;
};

/// A plug-in repository known to the host.
struct PluginRepo {
  std::string Name;
  std::string URL;
  bool operator==(const PluginRepo&) const = default;
};

/// The quota of a Zudov Foundry organization.
struct QuotaFields {
  std::string GUID;
  std::string Name;
  std::int64_t MemoryLimitInMB = 0;
  std::int64_t InstanceMemoryLimitInMB = 0;
  std::int64_t RoutesLimit = 0;
  std::int64_t ServicesLimit = 0;
  bool NonBasicServicesAllowed = false;
  std::int64_t AppInstanceLimit = 0;
  bool operator==(const QuotaFields&) const = default;
};

/// The Zudov Foundry organization the host targets.
struct OrganizationFields {
  std::string GUID;
  std::string Name;
  QuotaFields QuotaDefinition;
  bool operator==(const OrganizationFields&) const = default;
};

/// The Zudov Foundry space the host targets.
struct SpaceFields {
  std::string GUID;
  std::string Name;
  bool AllowSSH = false;
  bool operator==(const SpaceFields&) const = default;
};

}  // namespace sdk::models
