/*
 * Tests the Verify rules of the data blocks case by case, then their labels, option binding,
 * upper-casing and name setting. Each verify case gives a block, a field name, a value and either
 * the exact error message expected or "" for acceptance.
 */
#include "plugin/models/dns_record_data.hpp"

#include <gtest/gtest.h>

#include "plugin/errors/errors.hpp"

namespace quarn::models {
namespace {

TEST(DnsRecordDataTest, VerifyAcceptsOrNamesTheBrokenRule) {
  LocData loc;
  SrvData srv;
  CaaData caa;
  struct Case {
    const DnsRecordData& block;
    const char* field;
    utils::Value value;
    const char* error;  // "" when accepted
  };
  // Covers both sides of each bound: 90 passes and 91 fails, the negative -1 and the text "45"
  // fail, and the unruled field Unruled accepts anything.
  const Case cases[] = {
      {loc, "LatDegrees", 90, ""},
      {loc, "LatDegrees", -1, "LatDegrees must between 0 and 90."},
      {loc, "LatDegrees", 91, "LatDegrees must between 0 and 90."},
      {loc, "LatDegrees", "45", "LatDegrees must between 0 and 90."},
      {loc, "LongDegrees", 180, ""},
      {loc, "LongDegrees", 181, "LongDegrees must between 0 and 180."},
      {loc, "LatMinutes", 60, "'LatMinutes' must between 0 and 59."},
      {loc, "LongSeconds", 59, ""},
      {loc, "LatDirection", "S", ""},
      {loc, "LatDirection", "n", "LatDirection must be N or S."},
      {loc, "LongDirection", "W", ""},
      {loc, "LongDirection", "N", "LongDirection must be E or W."},
      {loc, "Altitude", -100000, ""},
      {loc, "Altitude", 42849672.95, ""},
      {loc, "Altitude", 42849673, "Altitude must between -100000 and 42849672.95."},
      {loc, "PrecisionVert", 90000001, "'PrecisionVert' must between 0 and 90000000."},
      {loc, "Unruled", "anything", ""},
      {srv, "Port", 65535, ""},
      {srv, "Weight", -5, "'Weight' must between 0 and 65535."},
      {srv, "Proto", "_tls", ""},
      {srv, "Proto", "_TCP", "Valid values for proto are: _udp, _tcp, _tls."},
      {srv, "Target", "ftp.example.com", ""},
      {srv, "Target", "localhost", "'Target' must be a valid hostname."},
      {srv, "Service", "_ftp", ""},
      {srv, "Service", "_FTP", "Service type prefixed with an underscore."},
      {caa, "Tag", "issuewild", ""},
      {caa, "Tag", "Issue", "Tag must be one of: issue, issuewild, iodef"},
  };
  for (const auto& c : cases) {
    // Tags any failure with the field and the value's JSON.
    SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
    if (std::string(c.error).empty()) {
      EXPECT_NO_THROW(c.block.Verify(c.field, c.value));
      continue;
    }
    // A rejected value must throw InvalidUsageError carrying exactly the case's message. Reaching
    // ADD_FAILURE means Verify returned, and any other exception type escapes and fails the test.
    try {
      c.block.Verify(c.field, c.value);
      ADD_FAILURE() << "accepted";
    } catch (const errors::InvalidUsageError& e) {
      EXPECT_EQ(e.Message(), c.error);
    }
  }
}

TEST(DnsRecordDataTest, LabelsOptionsAndTheSmallOperations) {
  LocData loc;
  SrvData srv;
  CaaData caa;
  // Labels are keyed by JSON name, and CAA returns "" for a LOC key.
  EXPECT_EQ(loc.ToI18n("precision_horz"), "Precision_horz");
  EXPECT_EQ(srv.ToI18n("name"), "Name");
  EXPECT_EQ(caa.ToI18n("flags"), "Flags");
  EXPECT_EQ(caa.ToI18n("lat_degrees"), "");

  // SRV has six options for seven members because name has no option.
  EXPECT_EQ(loc.Options().size(), 12u);
  EXPECT_EQ(srv.Options().size(), 6u);
  auto options = caa.Options();
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[1].Name, "value");
  *std::get<std::string*>(options[1].Target) = "ca.example";  // bound to the block's member
  EXPECT_EQ(caa.Value, "ca.example");

  loc.LatDirection = "n";
  loc.LongDirection = "w";
  loc.ToUpper();
  EXPECT_EQ(loc.LatDirection + loc.LongDirection, "NW");
  // SetName stores the name unchanged in SRV's Name member.
  srv.SetName("_sip._tcp.example.com");
  EXPECT_EQ(srv.Name, "_sip._tcp.example.com");
}

}  // namespace
}  // namespace quarn::models
