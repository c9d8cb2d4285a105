/*
 * Renders DNS records, record lists and zone-import results as terminal tables, and supplies the
 * JSON input help (samples, required and optional fields, field descriptions) for each record
 * family. Show builds a detail table row by row. Content passes through WithoutTabs. The raw Data
 * value passes through AddDataRows, which labels object members with the ToI18n of the LOC, SRV or
 * CAA data block. The help methods of DnsRecord and its MX, LOC, SRV and CAA subclasses return
 * fixed samples and field lists, and LOC and SRV build field descriptions with
 * DataFieldDescription over their member tables. Translated text is fetched at call time through
 * constant::Translated() and i18n::T.
 */
#include "plugin/models/dns_record.hpp"

#include <initializer_list>

#include "plugin/constant/builders.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "plugin/models/dns_record_data.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_writer.hpp"

namespace quarn::models {
namespace {

using i18n::N;

// The JSON samples of the record input help. Each starts on a new line (the
// general one after an empty line) with its braces at column 20 and its
// members at column 24, to follow the help's "Sample JSON data:" line.
const char* const kGeneralSample = R"sample(

                   {
                       "name": "testA",
                       "type": "A",
                       "content": "192.0.2.10"
                   }

                   {
                       "name": "testAAAA",
                       "type": "AAAA",
                       "content": "2001:db8::10"
                   }

                   {
                       "name": "testCNAME",
                       "type": "CNAME",
                       "content": "www.example.com"
                   }

                   {
                       "name": "testNS",
                       "type": "NS",
                       "content": "ns1.example.com"
                   }

                   {
                       "name": "testTXT",
                       "type": "TXT",
                       "content": "This is a text record."
                   }

                   {
                       "name": "testSPF",
                       "type": "SPF",
                       "content": "v=spf1 include:example.com ~all"
                   })sample";

// The only sample with a priority member, matching MX's extra optional field.
const char* const kMXSample = R"sample(
                   {
                       "name": "testMX",
                       "type": "MX",
                       "content": "mail.example.com",
                       "priority": 10
                   })sample";

// The data object lists all twelve members in the order of kLocDescriptions. Its directions "N"
// and "E" are upper-case, as LocData::Verify requires.
const char* const kLOCSample = R"sample(
                   {
                       "name": "testLOC",
                       "type": "LOC",
                       "data": {
                           "lat_degrees": 45,
                           "lat_minutes": 0,
                           "lat_seconds": 0,
                           "lat_direction": "N",
                           "long_degrees": 45,
                           "long_minutes": 0,
                           "long_seconds": 0,
                           "long_direction": "E",
                           "altitude": 20,
                           "size": 0,
                           "precision_horz": 0,
                           "precision_vert": 0
                       }
                   })sample";

// Has no top-level name, matching DnsRecordSRV's required fields of type and data; the record name
// sits inside data.
const char* const kSRVSample = R"sample(
                   {
                       "type": "SRV",
                       "data": {
                           "service": "_ftp",
                           "proto": "_tcp",
                           "name": "example.com",
                           "priority": 1,
                           "weight": 1,
                           "port": 21,
                           "target": "ftp.example.com"
                       }
                   })sample";

// The tag is one of the three values CaaData::Verify accepts. The sample carries no flags.
const char* const kCAASample = R"sample(
                   {
                       "name": "caa.example.com",
                       "type": "CAA",
                       "data": {
                           "tag": "issue",
                           "value": "ca.example.net"
                       }
                   })sample";

// The id is passed to i18n::T only when a description is built, so translation happens at call
// time rather than at static initialisation.
struct MemberDescription {
  std::string_view member;
  const char* id;
};

// The descriptions of the data members, in the order of the data block.
constexpr MemberDescription kLocDescriptions[] = {
    {"lat_degrees", N("Degrees of latitude.")},
    {"lat_minutes", N("Minutes of latitude")},
    {"lat_seconds", N("Seconds of latitude.")},
    {"lat_direction", N("Latitude direction.")},
    {"long_degrees", N("Degrees of longitude.")},
    {"long_minutes", N("Minutes of longitude.")},
    {"long_seconds", N("Seconds of longitude.")},
    {"long_direction", N("Longitude direction.")},
    {"altitude", N("Altitude of location in meters.")},
    {"size", N("Size of location in meters.")},
    {"precision_horz", N("Horizontal precision of location.")},
    {"precision_vert", N("Vertical precision of location.")},
};

// Has no entry for the block's name member, so "name" gets "" and no line in the "data"
// description.
constexpr MemberDescription kSrvDescriptions[] = {
    {"service", N("A service type, prefixed with an underscore.")},
    {"proto", N("A valid protocol.")},
    {"priority", N("Priority.")},
    {"weight", N("The record weight.")},
    {"port", N("The port of the service.")},
    {"target", N("A valid hostname.")},
};

// The description of "proxied", of "data" (one second-level line per member)
// or of one data member; "" for any other field.
template <std::size_t Size>
std::string DataFieldDescription(const MemberDescription (&members)[Size], std::string_view field) {
  // Checked first, so proxied gets the update-only note whatever the member table holds.
  if (field == "proxied") return constant::Translated().DESC_PROXIED_UPDATE_ONLY;
  // Concatenates one second-level BuildDesc line per member in table order. The tests count 6
  // newlines for SRV and 12 for LOC.
  if (field == "data") {
    std::string out;
    for (const auto& m : members)
      out += constant::BuildDesc(constant::JSON_DESC_SEC_LEVEL_FIELDS_PREFIX, m.member, i18n::T(m.id));
    return out;
  }
  // Exact JSON-key match, first hit wins. A key absent from the table, such as "ttl", falls
  // through to "".
  for (const auto& m : members)
    if (m.member == field) return i18n::T(m.id);
  return "";
}

// Each tab becomes one blank on a copy of the text, keeping table columns aligned; "one\ttwo"
// shows as "one two".
std::string WithoutTabs(std::string text) {
  for (char& c : text)
    if (c == '\t') c = ' ';
  return text;
}

// For an unproxiable record the Proxied flag is ignored, even when the service sent proxied true.
std::string ProxiedText(const DnsRecord& r) {
  return r.Proxiable ? utils::BToS(r.Proxied) : constant::Translated().NA;
}

// The label of a data member: the block's label for the record type, else the member's own name.
std::string DataLabel(std::string_view type, const std::string& member) {
  // A default-constructed block is made per call only to reach its ToI18n. For other types, or an
  // unknown key such as "extra", label stays empty and the raw key is returned.
  std::string label;
  if (type == "LOC") label = LocData().ToI18n(member);
  if (type == "SRV") label = SrvData().ToI18n(member);
  if (type == "CAA") label = CaaData().ToI18n(member);
  return label.empty() ? member : label;
}

void AddDataRows(const utils::Value& data, std::string_view type, sdk::terminal::Table& table) {
  const auto& label = constant::Translated().DATA;
  // Returns before any row is added, so a null Data leaves the table ending at TTL or Priority.
  if (data.is_null()) return;
  if (data.is_object()) {
    // A single-cell heading row with an empty value column.
    table.Add(std::vector<std::string>{label});
    // Members follow the iteration order of the value. The tests show null, nested lists and
    // nested objects as empty cells.
    for (auto it = data.begin(); it != data.end(); ++it)
      table.Add(constant::SPACE4 + DataLabel(type, it.key()), display::Scalar(it.value()));
  } else if (data.is_array()) {
    // Compact JSON keeps the array on one row, as [1,"a"].
    table.Add(label, support::json::Compact(data));  // not a form the service uses; shown as sent
  } else {
    table.Add(label, display::Scalar(data));
  }
}

}  // namespace

// The row order here is exactly what the tests compare, trailing blanks included.
void DnsRecord::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.CREATED_ON, display::TimeOrNA(CreatedOn));
  table->Add(c.MODIFIED_ON, display::TimeOrNA(ModifiedOn));
  table->Add(c.NAME, Name);
  table->Add(c.TYPE, Type);
  table->Add(c.CONTENT, WithoutTabs(Content));
  table->Add(c.DOMAIN_ID, DnsZoneID);
  table->Add(c.DOMAIN_NAME, DnsZoneName);
  table->Add(c.PROXIED, ProxiedText(*this));
  // A bare number of seconds with no unit.
  table->Add(c.TTL, std::to_string(Ttl));
  // Only MX records get this row. A present 0 prints 0 and an absent value prints N/A.
  if (Type == "MX") table->Add(c.PRIORITY, Priority ? std::to_string(*Priority) : c.NA);
  // Data rows always come last, after TTL or Priority.
  AddDataRows(Data, Type, *table);
  table->Print();
}

// MX and CAA inherit this, so every field of theirs except proxied has no description.
std::string DnsRecord::GetDescription(std::string_view field) const {
  return field == "proxied" ? constant::Translated().DESC_PROXIED_UPDATE_ONLY : "";
}

std::string DnsRecord::GetJSONSample() const {
  return kGeneralSample;
}

// Inherited by LOC, SRV and CAA; MX puts priority between these two.
std::vector<std::string> DnsRecord::GetOptionalFields() const {
  return {"ttl", "proxied"};
}

// Inherited by MX. LOC and CAA replace content with data, and SRV also drops name.
std::vector<std::string> DnsRecord::GetRequiredFields() const {
  return {"name", "type", "content"};
}

std::string DnsRecordMX::GetJSONSample() const {
  return kMXSample;
}

// priority sits between ttl and proxied, and the test expects exactly this order.
std::vector<std::string> DnsRecordMX::GetOptionalFields() const {
  return {"ttl", "priority", "proxied"};
}

// Data members are described from kLocDescriptions, so "lat_direction" gives "Latitude
// direction.".
std::string DnsRecordLOC::GetDescription(std::string_view field) const {
  return DataFieldDescription(kLocDescriptions, field);
}

std::string DnsRecordLOC::GetJSONSample() const {
  return kLOCSample;
}

std::vector<std::string> DnsRecordLOC::GetRequiredFields() const {
  return {"name", "type", "data"};
}

std::string DnsRecordSRV::GetDescription(std::string_view field) const {
  return DataFieldDescription(kSrvDescriptions, field);
}

std::string DnsRecordSRV::GetJSONSample() const {
  return kSRVSample;
}

// No name here: the SRV name goes inside data, as in kSRVSample.
std::vector<std::string> DnsRecordSRV::GetRequiredFields() const {
  return {"type", "data"};
}

// CAA keeps DnsRecord::GetDescription, so its data members get no descriptions.
std::string DnsRecordCAA::GetJSONSample() const {
  return kCAASample;
}

std::vector<std::string> DnsRecordCAA::GetRequiredFields() const {
  return {"name", "type", "data"};
}

// One row per record in list order. Content and Proxied use the same helpers as the detail view,
// and times, priority and data are not shown.
void DnsRecords::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.NAME, c.TYPE, c.CONTENT, c.PROXIED, c.TTL});
  for (const auto& r : *this)
    table->Add(r.ID, r.Name, r.Type, WithoutTabs(r.Content), ProxiedText(r), std::to_string(r.Ttl));
  table->Print();
}

void DnsRecordsImportResult::Show(sdk::terminal::UI& ui) const {
  using sdk::terminal::EntityNameColor;
  ui.Say("");
  // Each count is coloured with EntityNameColor before it is substituted into the translated
  // template.
  ui.Say(i18n::T("{{.Added}} records added.", {{"Added", EntityNameColor(std::to_string(Added))}}));
  ui.Say(i18n::T("{{.Parsed}} records parsed.", {{"Parsed", EntityNameColor(std::to_string(Parsed))}}));
  // A result without messages, or with an empty list, prints only the blank line and the two count
  // lines.
  if (!Messages || Messages->empty()) return;
  ui.Say("");
  const auto& c = constant::Translated();
  auto table = ui.Table({c.CODE, c.MESSAGE});
  // The tests show the numeric code 1.6 printed as 2 and the text code c2 unchanged.
  for (const auto& m : *Messages) table->Add(utils::ToString(m.Code), m.Message);
  table->Print();
}

}  // namespace quarn::models
