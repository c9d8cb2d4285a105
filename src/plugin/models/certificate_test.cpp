/*
 * Tests the certificate models through their public operations: the checks of upload, priority and
 * origin request input, what the JSON encoding leaves out, how a pack list is searched, and the
 * exact text of the table views. Most tests walk a table of cases, each under SCOPED_TRACE so a
 * failure names its input. Failure turns a thrown check into comparable values, with success as an
 * empty text. Shown, Decode and PrintedJSON render or parse a model.
 */
#include "plugin/models/certificate.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "plugin/errors/errors.hpp"
#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// The text of the first failure of `f`, and whether it was a usage error; "" when it passes.
template <class F>
std::pair<std::string, bool> Failure(F&& f) {
  // Handlers are tried in order, so the usage clause must come first to be reached for a usage
  // error that is also a std::exception; otherwise its flag would never be set.
  try {
    f();
  } catch (const errors::InvalidUsageError& e) {
    return {e.what(), true};
  } catch (const std::exception& e) {
    return {e.what(), false};
  }
  // A passing call gives ("", false), which is what a success case states as its error and usage
  // flag.
  return {"", false};
}

TEST(CustomCertInputTest, BundleMethodWordsBecomeServiceValuesAndTheHalvesAreRequired) {
  const std::string bundleError =
      "Incorrect Usage. Valid values for field 'BundleMethod' in json string/file are 'compatible', "
      "'modern', 'user-defined'";
  struct Case {
    std::string json;
    std::string bundle;  // the record's bundle method when it passes
    std::string error;
    bool usage;
  };
  // The three bundle words become "ubiquitous", "optimal" and "force"; a missing bundle method
  // stays empty. A service value such as "optimal" and a word in other case such as "Modern" are
  // both usage errors. A missing half is a plain error, and the certificate is checked before the
  // key, so input with neither reports Cert. The text null reads as an empty record.
  const Case cases[] = {
      {R"({"certificate":"C","private_key":"K","bundle_method":"compatible"})", "ubiquitous", "", false},
      {R"({"certificate":"C","private_key":"K","bundle_method":"modern"})", "optimal", "", false},
      {R"({"certificate":"C","private_key":"K","bundle_method":"user-defined"})", "force", "", false},
      {R"({"certificate":"C","private_key":"K"})", "", "", false},
      {R"({"certificate":"C","private_key":"K","bundle_method":"Modern"})", "", bundleError, true},
      {R"({"certificate":"C","private_key":"K","bundle_method":"optimal"})", "", bundleError, true},
      {R"({"certificate":"C"})", "", "Field 'PrivateKey' in json string/file is required.", false},
      {R"({"bundle_method":"modern"})", "", "Field 'Cert' in json string/file is required.", false},
      {"null", "", "Field 'Cert' in json string/file is required.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    CustomCertInput input;
    // The assignment runs only when the call returns, so the record is read only for the cases
    // that expect no error.
    auto [error, usage] = Failure([&] { input = NewCustomCertInput(c.json); });
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(usage, c.usage);
    if (c.error.empty()) {
      EXPECT_EQ(input.Cert, "C");
      EXPECT_EQ(input.PrivateKey, "K");
      EXPECT_EQ(input.BundleMethod, c.bundle);
    }
  }
  // A field of the wrong JSON type fails while decoding, before any required-field check.
  EXPECT_THROW(NewCustomCertInput(R"({"certificate":1,"private_key":"K"})"), DecodeError);
}

TEST(CertPriorityUpdateInputsTest, EntriesNeedAnIdAndANonZeroPriorityCountedFromZero) {
  struct Case {
    std::string json;
    std::string error;
  };
  // An empty list, a missing key and null give the same message. A priority of 0 counts as
  // missing, while -1 passes. The first failing entry is reported by its index from 0, so the
  // second entry is "certificate 1".
  const Case cases[] = {
      {R"({"certificates":[]})", "No certificates is found in json string/file."},
      {R"({})", "No certificates is found in json string/file."},
      {"null", "No certificates is found in json string/file."},
      {R"({"certificates":[{"id":"a","priority":0}]})", "Field 'Priority' is missing in certificate 0."},
      {R"({"certificates":[{"id":"a","priority":2},{"id":"b"}]})",
       "Field 'Priority' is missing in certificate 1."},
      {R"({"certificates":[{"priority":2},{"id":"b"}]})", "Field 'ID' is missing in certificate 0."},
      {R"({"certificates":[{"id":"a","priority":2},{"id":"b","priority":-1}]})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Every expected pair ends in false: none of these failures is a usage error.
    EXPECT_EQ(Failure([&] { NewCertPriorityUpdateInputs(c.json); }), std::make_pair(c.error, false));
  }
  // On success the entries are kept in their input order.
  auto inputs =
      NewCertPriorityUpdateInputs(R"({"certificates":[{"id":"a","priority":2},{"id":"b","priority":1}]})");
  ASSERT_EQ(inputs.Certificates.size(), 2u);
  EXPECT_EQ(inputs.Certificates[1].ID, "b");
  EXPECT_EQ(inputs.Certificates[1].Priority, 1);
}

TEST(OriginCertificateRequestTest, VerifyReportsTheFirstFailureInItsOrder) {
  auto hosts = [](std::size_t n) { return std::vector<std::string>(n, "a.example.com"); };
  struct Case {
    const char* name;
    OriginCertificateRequest request;
    std::string error;
  };
  // The checks run in this order: type given, type known, validity supported, host names given, at
  // most 100 of them. Each failing case also breaks a later check to prove the earlier one wins;
  // for example "no type" has no hosts and validity 14 yet reports the type. Exactly 100 hosts and
  // a validity of 0 pass.
  const Case cases[] = {
      {"100 host names and no validity", {"origin-rsa", hosts(100), 0, ""}, ""},
      {"ecc for a year", {"origin-ecc", hosts(1), 365, ""}, ""},
      {"101 host names",
       {"origin-rsa", hosts(101), 5475, ""},
       "Incorrect Usage. Too many hostnames. Origin certificate can comprise of up to 100 hostnames."},
      {"no host names", {"origin-rsa", {}, 5475, ""}, "Incorrect Usage. '--hostnames' is required."},
      {"validity 14",
       {"origin-rsa", hosts(1), 14, ""},
       "Incorrect Usage. Unsupported request validity number '14', only 7, 30, 90, 365, 730, 1095, 5475 are "
       "supported now."},
      {"the type before the host names",
       {"origin-dsa", {}, 0, ""},
       "Incorrect Usage. Unknown request type 'origin-dsa', only 'origin-rsa' and 'origin-ecc' are supported "
       "now."},
      {"no type", {"", {}, 14, ""}, "Incorrect Usage. '--cert-type' is required."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [error, usage] = Failure([&] { c.request.Verify(); });
    EXPECT_EQ(error, c.error);
    // A failing case must fail with a usage error and a passing one must not throw.
    EXPECT_EQ(usage, !c.error.empty());
  }
}

TEST(OriginCertificateRequestTest, JsonLeavesOutAZeroValidityAndAnEmptyCsr) {
  // A zero validity and an empty CSR are left out, but an empty text inside hostnames is kept.
  EXPECT_EQ(support::json::Compact(ToJSON(OriginCertificateRequest{"origin-rsa", {"a", ""}, 0, ""})),
            R"({"request_type":"origin-rsa","hostnames":["a",""]})");
  EXPECT_EQ(support::json::Compact(ToJSON(OriginCertificateRequest{"origin-ecc", {"a"}, 7, "C"})),
            R"({"request_type":"origin-ecc","hostnames":["a"],"requested_validity":7,"csr":"C"})");
}

// Two packs carry the universal type (pack-1, then pack-3), pack 0 has a numeric id, pack 1 has no
// id, and pack-2's primary certificate equals pack-1's id.
const char kPacks[] = R"([
  {"id":7,"type":"dedicated","primary_certificate":"seven"},
  {"type":"custom","primary_certificate":"cust-1","hosts":["a.example.com"]},
  {"id":"pack-1","type":"zoraruzura","primary_certificate":"u-1"},
  {"id":"pack-2","type":"dedicated","primary_certificate":"pack-1"},
  {"id":"pack-3","type":"zoraruzura"}
])";

TEST(CertificatePacksListTest, SearchByIdByPrimaryCertificateOfAPackWithoutIdOrTheUniversalPack) {
  auto list = Decode<CertificatePacksList>(kPacks);
  struct Case {
    std::string id;
    std::string found;  // the primary certificate of the pack found; "" for none
  };
  // An empty id finds pack-1, the first universal pack, not pack-3. "pack-2" matches by id, not by
  // pack-1's id appearing as its primary certificate. "cust-1" matches the pack without id through
  // its primary certificate. Matching is case-sensitive.
  const Case cases[] = {
      {"", "u-1"},  // the first universal pack
      {"pack-2", "pack-1"},
      {"cust-1", "cust-1"},
      {"u-1", ""},  // a pack with an id is not matched by its primary certificate
      {"7", ""},    // a number never matches
      {"seven", ""},
      {"PACK-2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto* pack = list.Search(c.id);
    EXPECT_EQ(pack ? utils::ToString(pack->PrimaryCertificate) : "", c.found);
  }
  // With no universal pack, an empty id finds nothing.
  EXPECT_EQ(Decode<CertificatePacksList>(R"([{"id":"p","type":"dedicated"}])").Search(""), nullptr);
}

TEST(CertificatePacksTest, TheUniversalPackShowsItsSignaturesAndOthersTheirCertificates) {
  auto universal =
      Decode<CertificatePacks>(R"({"id":"u","type":"zoraruzura","hosts":["example.com","*.example.com"],
      "primary_certificate":"c1","certificates":[{"id":"c1","signature":"sig1"},{"id":"c2","signature":"sig2"}]})");
  // The first line is the header row of the two empty headers. The universal pack shows neither
  // its id nor its certificates' rows: only the word "universal" and the signatures joined with ",
  // ".
  EXPECT_EQ(Shown(universal),
            "                         \n"
            "Type                  universal   \n"
            "Certificates             \n"
            "    Signature         sig1, sig2   \n"
            "Hosts                 example.com, *.example.com   \n"
            "Primary certificate   c1   \n");

  auto dedicated = Decode<CertificatePacks>(R"({"id":"d","type":"dedicated","hosts":["example.com"],
      "primary_certificate":7,"certificates":[{"id":"c1","hosts":["example.com","www.example.com"],
      "issuer":"CA","signature":"SHA256WithRSA","status":"active","bundle_method":"force","zone_id":"z1",
      "uploaded_on":"2024-01-02T03:04:05Z","modified_on":"m","expires_on":"e","priority":3}]})");
  // Any other pack shows its id and each certificate's rows indented by four blanks, with a blank
  // row before and after. The bundle method, zone and priority rows stay out because this kind is
  // not "custom". The numeric primary certificate prints as 7.
  EXPECT_EQ(Shown(dedicated),
            "                         \n"
            "ID                    d   \n"
            "Type                  dedicated   \n"
            "Certificates             \n"
            "                         \n"
            "    ID                c1   \n"
            "    Hosts             example.com, www.example.com   \n"
            "    Issuer            CA   \n"
            "    Signature         SHA256WithRSA   \n"
            "    Status            active   \n"
            "    Uploaded On       2024-01-02T03:04:05Z   \n"
            "    Modified On       m   \n"
            "    Expires On        e   \n"
            "                         \n"
            "Hosts                 example.com   \n"
            "Primary certificate   7   \n");
}

TEST(CustomCertificateTest, ShowsTheBundleMethodWordDomainAndPriority) {
  struct Case {
    std::string service;
    std::string shown;
  };
  // Each service value shows as its input word; a value without a word gives an empty cell.
  const Case cases[] = {
      {"ubiquitous", "compatible"}, {"optimal", "modern"}, {"force", "user-defined"}, {"other", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    CustomCertificate cert;
    cert.ID = "c1";
    cert.BundleMethod = c.service;
    cert.ZoneID = "z1";
    cert.Priority = 2;
    std::string shown = Shown(cert);
    EXPECT_NE(shown.find("    Bundle method   " + c.shown + "   \n"), std::string::npos) << shown;
    // The domain id and priority rows always come last.
    EXPECT_TRUE(shown.ends_with("    Domain ID       z1   \n    Priority        2   \n")) << shown;
  }
}

TEST(CustomCertificateTest, JsonLeavesOutEmptyMembers) {
  auto cert = Decode<CustomCertificate>(
      R"({"id":"c1","hosts":[],"status":"active","geo_restrictions":{},"priority":0})");
  // An empty hosts list and a zero priority are dropped. The present but empty geo_restrictions
  // stays as {}, because only its empty label is left out.
  EXPECT_EQ(PrintedJSON(cert), R"({
    "id": "c1",
    "status": "active",
    "geo_restrictions": {}
})");
}

TEST(CertificateListsTest, ListTablesJoinHostsWithoutBlanks) {
  auto packs = Decode<CertificatePacksList>(R"([{"id":"u","type":"zoraruzura","primary_certificate":"c1",
      "hosts":["example.com","*.example.com"]},{"id":"d","type":"dedicated","primary_certificate":"c2","hosts":["a","b"]}])");
  // The universal pack's ID cell is empty in the list too, and hosts are joined with "," without
  // the blank the detail view uses.
  EXPECT_EQ(Shown(packs),
            "ID   Type        Primary certificate   Hosts   \n"
            "     universal   c1                    example.com,*.example.com   \n"
            "d    dedicated   c2                    a,b   \n");
  auto certs = Decode<CustomCerts>(R"([{"id":"c1","status":"active","expires_on":"e","hosts":["a","b"]}])");
  EXPECT_EQ(Shown(certs),
            "ID   Status   Expires On   Hosts   \n"
            "c1   active   e            a,b   \n");
}

TEST(OriginCertificateTest, CsrAndPrivateKeyRowsOnlyWhenPresent) {
  auto bare = Decode<OriginCertificate>(
      R"({"id":"o1","request_type":"origin-rsa","hostnames":["a","b"],"certificate":"C","expires_on":"e"})");
  // With empty CSR and private key there are no rows for them, and the detail view joins host
  // names with ",".
  EXPECT_EQ(Shown(bare),
            "                 \n"
            "ID            o1   \n"
            "Cert Type     origin-rsa   \n"
            "Expires On    e   \n"
            "Host Names    a,b   \n"
            "Certificate   C   \n");
  auto generated = bare;
  generated.Csr = "R";
  generated.PrivateKey = "K";
  EXPECT_TRUE(Shown(generated).ends_with("Certificate   C   \nCSR           R   \nPrivate Key   K   \n"))
      << Shown(generated);
  // An empty request type is left out and absent host names encode as null, while id, certificate
  // and expires_on are written even when empty.
  EXPECT_EQ(support::json::Compact(ToJSON(OriginCertificate{})),
            R"({"hostnames":null,"id":"","certificate":"","expires_on":""})");

  auto list = Decode<OriginCertificates>(R"([{"id":"o1","expires_on":"e","hostnames":["a","b"]}])");
  EXPECT_EQ(Shown(list),
            "ID   Expires On   Host Names   \n"
            "o1   e            a,b   \n");
  // An empty list still prints its header row.
  EXPECT_EQ(Shown(OriginCertificates(std::vector<OriginCertificate>{})), "ID   Expires On   Host Names   \n");
}

}  // namespace
}  // namespace quarn::models
