#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "plugin/models/time.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// A zone's DNS records as the service sends them, the result of a zone-file
// import, and the JSON-input help of the record create and update commands.
namespace quarn::models {

struct DnsRecord {
  std::string ID;
  std::optional<Time> CreatedOn;
  std::optional<Time> ModifiedOn;
  std::string Name;
  std::string Type;
  std::string Content;
  std::string DnsZoneID;
  std::string DnsZoneName;
  bool Proxiable = false;
  bool Proxied = false;
  /// Seconds.
  std::int64_t Ttl = 0;
  /// MX preference. Written whenever the service sent it: 0 is a real
  /// preference, not a missing one.
  std::optional<std::int64_t> Priority;
  /// As received: an object whose members depend on the type (LOC, SRV,
  /// CAA), a text, or null.
  utils::Value Data;

  /// Detail table: ID, Created On, Modified On (time or N/A), Name, Type,
  /// Content (tabs as blanks), Domain ID, Domain Name, Proxied (N/A unless
  /// proxiable), TTL, Priority for MX records, then Data: a text in one row,
  /// an object as a Data row and one indented row per member.
  void Show(sdk::terminal::UI& ui) const;

  // The JSON input of the A, AAAA, CNAME, NS, TXT and SPF records.
  std::string GetDescription(std::string_view field) const;
  std::string GetJSONSample() const;
  std::vector<std::string> GetOptionalFields() const;
  std::vector<std::string> GetRequiredFields() const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = DnsRecord;
    return Record<D>("DnsRecord", Field("id", &D::ID), Field("created_on", &D::CreatedOn),
                     Field("modified_on", &D::ModifiedOn), Field("name", &D::Name), Field("type", &D::Type),
                     Field("content", &D::Content), Field("zone_id", &D::DnsZoneID),
                     Field("zone_name", &D::DnsZoneName), Field("proxiable", &D::Proxiable),
                     Field("proxied", &D::Proxied), Field("ttl", &D::Ttl),
                     Field("priority", &D::Priority, kOmitEmpty), Field("data", &D::Data));
  }
};

/// The record as the MX input describes it.
struct DnsRecordMX : DnsRecord {
  std::string GetJSONSample() const;
  std::vector<std::string> GetOptionalFields() const;
};

/// The record as the LOC input describes it.
struct DnsRecordLOC : DnsRecord {
  std::string GetDescription(std::string_view field) const;
  std::string GetJSONSample() const;
  std::vector<std::string> GetRequiredFields() const;
};

/// The record as the SRV input describes it.
struct DnsRecordSRV : DnsRecord {
  std::string GetDescription(std::string_view field) const;
  std::string GetJSONSample() const;
  std::vector<std::string> GetRequiredFields() const;
};

/// The record as the CAA input describes it.
struct DnsRecordCAA : DnsRecord {
  std::string GetJSONSample() const;
  std::vector<std::string> GetRequiredFields() const;
};

struct DnsRecords : List<DnsRecord> {
  using List::List;

  /// List table ID, Name, Type, Content, Proxied, TTL; one row per record.
  void Show(sdk::terminal::UI& ui) const;
};

struct DnsRecordsImportResult {
  std::int64_t Added = 0;
  std::int64_t Parsed = 0;
  ResponseInfos Messages;

  /// An empty line, the added and parsed counts, then (when there are
  /// messages) an empty line and a Code/Message table.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = DnsRecordsImportResult;
    return Record<D>("DnsRecordsImportResult", Field("recs_added", &D::Added),
                     Field("total_records_parsed", &D::Parsed), Field("messages", &D::Messages, kOmitEmpty));
  }
};

using DnsRecordResponse = LegacyEnvelope<DnsRecord>;
using DnsRecordsResponse = LegacyPagedEnvelope<DnsRecords>;
using DnsRecordsImportResponse = Envelope<DnsRecordsImportResult>;

}  // namespace quarn::models
