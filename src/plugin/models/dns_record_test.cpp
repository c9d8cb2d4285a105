/*
 * Tests the record models end to end. JSON literals are decoded with Decode, rendered with Shown
 * and serialised with ToJSON or PrintedJSON, and the printed text is compared exactly, trailing
 * blanks included. The cases cover the detail and list tables, MX priority, Data rows per record
 * type, JSON field order and escaping, import results, and the input help of each record family.
 */
#include "plugin/models/dns_record.hpp"

#include <gtest/gtest.h>

#include "plugin/constant/builders.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/models/describer_old.hpp"
#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

DnsRecord Record(const char* json) {
  return Decode<DnsRecord>(json);
}

TEST(DnsRecordTest, DetailViewOfAFullRecord) {
  auto r =
      Record(R"({"id":"r1","created_on":"2018-11-02T09:41:26.353148Z","modified_on":"2019-01-01T00:00:00Z",
      "name":"www.example.com","type":"A","content":"one\ttwo","zone_id":"z1","zone_name":"example.com",
      "proxiable":true,"proxied":false,"ttl":300,"priority":5})");
  // Type A gets no Priority row even though priority 5 was sent, the tab in content shows as one
  // blank, and without a data key no Data rows follow TTL.
  EXPECT_EQ(Shown(r),
            "                 \n"
            "ID            r1   \n"
            "Created On    2018-11-02 09:41:26.353148 +0000 UTC   \n"
            "Modified On   2019-01-01 00:00:00 +0000 UTC   \n"
            "Name          www.example.com   \n"
            "Type          A   \n"
            "Content       one two   \n"
            "Domain ID     z1   \n"
            "Domain Name   example.com   \n"
            "Proxied       false   \n"
            "TTL           300   \n");
}

TEST(DnsRecordTest, MissingTimesAndAnUnproxiableRecordShowNA) {
  auto r =
      Record(R"({"id":"r2","name":"n","type":"TXT","content":"c","proxiable":false,"proxied":true,"ttl":1})");
  auto shown = Shown(r);
  EXPECT_NE(shown.find("Created On    N/A   \n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Modified On   N/A   \n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Proxied       N/A   \n"), std::string::npos) << shown;
  DnsRecords list(std::vector<DnsRecord>{r});
  EXPECT_EQ(Shown(list),
            "ID   Name   Type   Content   Proxied   TTL   \n"
            "r2   n      TXT    c         N/A       1   \n");
}

TEST(DnsRecordTest, AnMXRecordShowsAndKeepsItsPriorityZero) {
  // Priority 0 is kept: it prints as 0 and is written to JSON rather than omitted.
  auto mx = Record(R"({"id":"m","type":"MX","content":"mail.example.com","ttl":1,"priority":0})");
  EXPECT_TRUE(Shown(mx).ends_with("TTL           1   \nPriority      0   \n")) << Shown(mx);
  EXPECT_EQ(ToJSON(mx)["priority"], 0);

  // An absent priority prints N/A and is left out of the JSON through kOmitEmpty.
  auto noPriority = Record(R"({"id":"m","type":"MX","ttl":1})");
  EXPECT_TRUE(Shown(noPriority).ends_with("Priority      N/A   \n")) << Shown(noPriority);
  EXPECT_FALSE(ToJSON(noPriority).contains("priority"));
}

TEST(DnsRecordTest, DataRowsByRecordType) {
  struct Case {
    const char* name;
    const char* json;
    const char* rows;  // what follows the TTL row
  };
  // The first column is padded to its widest cell plus three blanks. In the LOC case "
  // Lat_direction" (17 characters) widens it to 20.
  const Case cases[] = {
      {"LOC labels, numbers as sent, a member without a label under its own name",
       R"({"type":"LOC","ttl":1,"data":{"lat_degrees":45,"altitude":20.5,"lat_direction":"N","extra":true}})",
       "Data                \n"
       "    Lat_degrees     45   \n"
       "    Altitude        20.5   \n"
       "    Lat_direction   N   \n"
       "    extra           true   \n"},
      {"CAA flag 0 and a null member",
       R"({"type":"CAA","ttl":1,"data":{"flags":0,"tag":null,"value":"ca.example"}})",
       "Data          \n"
       "    Flags     0   \n"
       "    Tag          \n"
       "    Value     ca.example   \n"},
      {"SRV labels; lists and objects as empty cells",
       R"({"type":"SRV","ttl":1,"data":{"port":21,"target":"t.example","name":["x"],"service":{}}})",
       "Data          \n"
       "    Port      21   \n"
       "    Target    t.example   \n"
       "    Name         \n"
       "    Service      \n"},
      {"another type's members under their own names", R"({"type":"A","ttl":1,"data":{"k":"v"}})",
       "Data          \n"
       "    k         v   \n"},
      {"a text in one row", R"({"type":"TXT","ttl":1,"data":"some text"})", "Data          some text   \n"},
      {"an unexpected list as sent", R"({"type":"TXT","ttl":1,"data":[1,"a"]})",
       "Data          [1,\"a\"]   \n"},
      {"no data, no row", R"({"type":"TXT","ttl":1,"data":null})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto shown = Shown(Record(c.json));
    // Only the text after the TTL line is compared, so the rows above it don't affect these cases.
    auto at = shown.find("TTL ");
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.find('\n', at) + 1), c.rows) << shown;
  }
}

TEST(DnsRecordTest, JSONOutputKeepsFieldOrderNullsAndEscapes) {
  auto r = Record(R"({"id":"r","name":"<b>&","type":"A","ttl":60,"proxiable":true,"zone_id":"z",
      "modified_on":"2020-05-06T07:08:09.010+02:00"})");
  EXPECT_EQ(PrintedJSON(r),
            R"({
    "id": "r",
    "created_on": null,
    "modified_on": "2020-05-06T07:08:09.01+02:00",
    "name": "\u003cb\u003e\u0026",
    "type": "A",
    "content": "",
    "zone_id": "z",
    "zone_name": "",
    "proxiable": true,
    "proxied": false,
    "ttl": 60,
    "data": null
})");
  // A default-constructed empty list prints null, while an empty result array decoded from a
  // response prints [].
  EXPECT_EQ(PrintedJSON(DnsRecords{}), "null");
  EXPECT_EQ(PrintedJSON(Decode<DnsRecordsResponse>(R"({"result":[]})").Result), "[]");
}

TEST(DnsRecordTest, ImportResultPrintsCountsThenMessages) {
  // Without messages, Show stops after the counts and the JSON omits messages.
  auto plain = Decode<DnsRecordsImportResult>(R"({"recs_added":3,"total_records_parsed":4})");
  EXPECT_EQ(Shown(plain), "\n3 records added.\n4 records parsed.\n");
  EXPECT_EQ(PrintedJSON(plain), "{\n    \"recs_added\": 3,\n    \"total_records_parsed\": 4\n}");

  auto withMessages = Decode<DnsRecordsImportResult>(
      R"({"recs_added":0,"total_records_parsed":1,"messages":[{"code":1.6,"message":"m1"},{"code":"c2","message":"m2"}]})");
  EXPECT_EQ(Shown(withMessages),
            "\n0 records added.\n1 records parsed.\n\n"
            "Code   Message   \n"
            "2      m1   \n"
            "c2     m2   \n");
  EXPECT_TRUE(ToJSON(withMessages).contains("messages"));
}

// The objects of a sample: braces at column 20, members four columns further in.
std::vector<utils::Value> SampleObjects(const std::string& sample) {
  // Matches a newline, 19 blanks, the brace, a newline, 23 blanks and the first member's opening
  // quote. The brace is therefore at column 20 and members start at column 24.
  const std::string open = "\n" + std::string(19, ' ') + "{\n" + std::string(23, ' ') + "\"";
  const std::string close = "\n" + std::string(19, ' ') + "}";
  std::vector<utils::Value> objects;
  // Searching again from one past each match finds every object in order.
  for (auto at = sample.find(open); at != std::string::npos; at = sample.find(open, at + 1)) {
    auto end = sample.find(close, at + 1);
    // An unclosed object ends the scan.
    if (end == std::string::npos) break;
    // at + 20 is the brace, after the newline and 19 blanks, and end + 21 is just past the closing
    // brace. With at = 0 and end = 100 this takes characters 20 through 120.
    objects.push_back(utils::Value::parse(sample.substr(at + 20, end + 21 - (at + 20))));
  }
  return objects;
}

TEST(DnsRecordTest, EachRecordFamilyDescribesItsInput) {
  using L = std::vector<std::string>;
  struct Case {
    const char* name;
    DescriberOld d;
    L required;
    L optional;
    L sampleTypes;
  };
  DnsRecord plain;
  DnsRecordMX mx;
  DnsRecordLOC loc;
  DnsRecordSRV srv;
  DnsRecordCAA caa;
  // Field lists are in the exact order each family returns them. sampleTypes lists the record
  // types its sample holds, in order.
  const Case cases[] = {
      {"general",
       plain,
       {"name", "type", "content"},
       {"ttl", "proxied"},
       {"A", "AAAA", "CNAME", "NS", "TXT", "SPF"}},
      {"MX", mx, {"name", "type", "content"}, {"ttl", "priority", "proxied"}, {"MX"}},
      {"LOC", loc, {"name", "type", "data"}, {"ttl", "proxied"}, {"LOC"}},
      {"SRV", srv, {"type", "data"}, {"ttl", "proxied"}, {"SRV"}},
      {"CAA", caa, {"name", "type", "data"}, {"ttl", "proxied"}, {"CAA"}},
  };
  const auto& proxied = constant::Translated().DESC_PROXIED_UPDATE_ONLY;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.d.GetRequiredFields(), c.required);
    EXPECT_EQ(c.d.GetOptionalFields(), c.optional);
    // Every family gives proxied the update-only note and gives ttl no description.
    EXPECT_EQ(c.d.GetDescription("proxied"), proxied);
    EXPECT_EQ(c.d.GetDescription("ttl"), "");
    auto sample = c.d.GetJSONSample();
    // Only the multi-object general sample starts with an empty line. Single samples start with a
    // newline followed by blanks.
    EXPECT_EQ(sample.substr(0, 2), c.sampleTypes.size() > 1 ? "\n\n" : "\n ");
    L types;
    // value("type", "") yields "" for an object without a type.
    for (const auto& o : SampleObjects(sample)) types.push_back(o.value("type", ""));
    EXPECT_EQ(types, c.sampleTypes) << sample;
  }
  // The LOC sample carries all twelve data members, and the MX sample carries priority 10.
  EXPECT_EQ(SampleObjects(loc.GetJSONSample()).at(0)["data"].size(), 12u);
  EXPECT_EQ(SampleObjects(mx.GetJSONSample()).at(0)["priority"], 10);
}

TEST(DnsRecordTest, LocAndSrvDescribeTheirDataMembers) {
  DnsRecordLOC loc;
  DnsRecordSRV srv;
  EXPECT_EQ(loc.GetDescription("lat_direction"), "Latitude direction.");
  EXPECT_EQ(srv.GetDescription("name"), "");
  EXPECT_EQ(srv.GetDescription("target"), "A valid hostname.");

  auto data = srv.GetDescription("data");
  EXPECT_TRUE(data.starts_with(constant::BuildDesc(constant::JSON_DESC_SEC_LEVEL_FIELDS_PREFIX, "service",
                                                   "A service type, prefixed with an underscore.")))
      << data;
  EXPECT_EQ(data.find("\"name\""), std::string::npos);  // name has no description, so no line
  auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
  // The newline counts equal the entries of each description table: 6 for SRV and 12 for LOC.
  EXPECT_EQ(lines(data), 6);
  EXPECT_EQ(lines(loc.GetDescription("data")), 12);
}

}  // namespace
}  // namespace quarn::models
