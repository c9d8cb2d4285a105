#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "plugin/models/time.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// Zones: the domains a service instance serves.
namespace quarn::models {

struct Domain {
  std::string ID;
  std::optional<Time> CreatedOn;
  std::optional<Time> ModifiedOn;
  std::string Name;
  std::string OriginalRegistrar;
  std::string OriginalDnshost;
  std::string Status;
  bool Paused = false;
  std::optional<std::vector<std::string>> OriginalNameServers;
  std::optional<std::vector<std::string>> NameServers;

  /// Detail table: ID, Created On, Modified On (time or N/A), Name, Original
  /// Registrar, Origin DNS Host, Status (i18nStatus), Paused, Original Name
  /// Server and Name Servers (joined with ", ").
  void Show(sdk::terminal::UI& ui) const;

  /// The status as shown: T of "active", "pending", "initializing", "moved",
  /// "deleted" or "deactivated"; "" for any other.
  static std::string i18nStatus(std::string_view status);

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = Domain;
    return Record<D>("Domain", Field("id", &D::ID), Field("created_on", &D::CreatedOn, kOmitEmpty),
                     Field("modified_on", &D::ModifiedOn, kOmitEmpty), Field("name", &D::Name),
                     Field("original_registrar", &D::OriginalRegistrar),
                     Field("original_dnshost", &D::OriginalDnshost), Field("status", &D::Status),
                     Field("paused", &D::Paused), Field("original_name_servers", &D::OriginalNameServers),
                     Field("name_servers", &D::NameServers));
  }
};

struct Domains : List<Domain> {
  using List::List;

  /// List table ID, Name, Status, Paused; one row per zone.
  void Show(sdk::terminal::UI& ui) const;
};

/// A zone's DNS security state; no view shows it.
struct DomainDNSSec {
  std::string Status;
  std::string ModifiedOn;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<DomainDNSSec>("DomainDNSSec", Field("status", &DomainDNSSec::Status),
                                Field("modified_on", &DomainDNSSec::ModifiedOn));
  }
};

using DomainResponse = Envelope<Domain>;
using DomainsResponse = ListEnvelope<Domains>;
using DomainRemoveResponse = LegacyEnvelope<utils::Value>;
using DomainActivationCheckResponse = Envelope<utils::Value>;
using DomainDNSSecResponse = Envelope<DomainDNSSec>;

}  // namespace quarn::models
