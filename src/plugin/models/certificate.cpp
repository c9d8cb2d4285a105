/*
 * Holds the behaviour of the certificate models. This covers table views for custom certificates,
 * certificate packs and origin certificates; the help texts and JSON samples that describe the
 * input files for uploading a certificate and for reordering priorities; and the checks that turn
 * decoded input into requests. Input parsing decodes the JSON first, then throws on the first
 * missing or unknown field. Bundle-method words are mapped to service values on the way in and
 * back to words for display, both through constant::CertBundleMethodMap. Listing and search treat
 * the universal pack apart: it is shown without an ID and found by an empty id.
 */
#include "plugin/models/certificate.hpp"

#include <stdexcept>

#include "plugin/constant/builders.hpp"
#include "plugin/constant/choices.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/early_init.hpp"
#include "support/join.hpp"

namespace quarn::models {

QUARN_EARLY_INIT const std::vector<std::string> REQUEST_TYPE_CHOICES = {"origin-rsa", "origin-ecc"};
// OriginCertificateRequest::Verify rejects any requested validity not in this list.
QUARN_EARLY_INIT const std::vector<std::int64_t> REQUESTED_VALIDITY_CHOICES = {0,   7,   30,   90,
                                                                               365, 730, 1095, 5475};

namespace {

using i18n::T;

// The bundle-method words in the order the help and the error list them.
const std::vector<std::string> kBundleMethodWords = {"compatible", "modern", "user-defined"};

// Shown as the input-file sample by both Certificate and CertUpdate, which describe the same file.
const char* const kCertificateSample =
    "\n\t\t{\n"
    "\t\t\t\"certificate\": \"xxx\",\n"
    "\t\t\t\"private_key\": \"xxx\",\n"
    "\t\t\t\"bundle_method\": \"compatible\"\n"
    "\t\t}\n";

// Sample input for the priority update: a certificates array of objects, each with an id and a
// priority.
const char* const kPrioritySample =
    "\n\t\t{\n"
    "\t\t\t\"certificates\": [\n"
    "\t\t\t\t{\n"
    "\t\t\t\t\t\"id\": \"5a7805061c76ada191ed06f989cc3dac\",\n"
    "\t\t\t\t\t\"priority\": 2\n"
    "\t\t\t\t},\n"
    "\t\t\t\t{\n"
    "\t\t\t\t\t\"id\": \"9a7806061c88ada191ed06f989cc3dac\",\n"
    "\t\t\t\t\t\"priority\": 1\n"
    "\t\t\t\t}\n"
    "\t\t\t]\n"
    "\t\t}\n";

// The input word for the service's bundle method; "" for a value without one.
std::string BundleMethodWord(const std::string& serviceValue) {
  // Reverse lookup over the map's word-to-value pairs; the first word in map order whose value
  // matches is returned.
  for (const auto& [word, value] : constant::CertBundleMethodMap)
    if (value == serviceValue) return word;
  return "";
}

// Shared by Certificate and CertUpdate, which take the same three input fields. The bundle_method
// text ends with its valid words in kBundleMethodWords order, and any other field gets an empty
// description.
std::string CertificateDescription(std::string_view field) {
  if (field == "certificate")
    return T("SSL certificate or certificate and the intermediate(s) for the domain.");
  if (field == "private_key") return T("Private key for the domain.");
  if (field == "bundle_method")
    return constant::ValidValuesForKeyInString(T("Bundle method, default value is \"compatible\"."),
                                               kBundleMethodWords);
  return "";
}

// False for any non-text value, such as null or a number, so an ID held as a number never matches
// a searched id.
bool IsText(const utils::Value& v, std::string_view text) {
  return v.is_string() && v.get_ref<const std::string&>() == text;
}

}  // namespace

// Adds the certificate's rows, each indented by four spaces, to a table the caller creates and
// prints. Every kind gets the eight common rows; only kind "custom" adds bundle method, zone and
// priority, for eleven rows in all.
void Certificate::CertShow(std::string_view kind, sdk::terminal::Table& table) const {
  const auto& c = constant::Translated();
  const auto& indent = constant::SPACE4;
  table.Add(indent + c.ID, utils::ToString(ID));
  table.Add(indent + c.Hosts, support::Join(Hosts, ", "));
  table.Add(indent + c.Issuer, Issuer);
  table.Add(indent + c.Signature, Signature);
  table.Add(indent + c.STATUS, Status);
  table.Add(indent + c.UPLOAD_ON, UploadedOn);
  table.Add(indent + c.MODIFIED_ON, ModifiedOn);
  table.Add(indent + c.EXPIRE_ON, ExpiresOn);
  if (kind != "custom") return;
  // A service bundle method without a word in the map shows as an empty cell.
  table.Add(indent + c.BundleMethod, BundleMethodWord(BundleMethod));
  table.Add(indent + c.DOMAIN_ID, ZoneID);
  table.Add(indent + c.PRIORITY, std::to_string(Priority));
}

std::string Certificate::GetDescription(std::string_view field) const {
  return CertificateDescription(field);
}

std::string Certificate::GetJSONSample() const {
  return kCertificateSample;
}

std::vector<std::string> Certificate::GetOptionalFields() const {
  return {"bundle_method"};
}

std::vector<std::string> Certificate::GetRequiredFields() const {
  return {"certificate", "private_key"};
}

void CustomCertificate::Show(sdk::terminal::UI& ui) const {
  auto table = display::DetailTable(ui);
  // Passing "custom" gives the single custom certificate all eleven rows.
  CertShow("custom", *table);
  table->Print();
}

void CustomCerts::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.STATUS, c.EXPIRE_ON, c.HOSTS});
  for (const auto& cert : *this)
    table->Add(utils::ToString(cert.ID), cert.Status, cert.ExpiresOn, support::Join(cert.Hosts, ","));
  table->Print();
}

void CertificatePacks::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  // The universal pack shows only its type and its certificates' signatures joined on one line,
  // with no ID and no per-certificate block.
  if (Type == UNIVERSAL_PACK_TYPE) {
    std::vector<std::string> signatures;
    for (const auto& cert : Certificates) signatures.push_back(cert.Signature);
    table->Add(c.TYPE, "universal");
    table->Add(c.CERTIFICATES, "");
    table->Add(constant::SPACE4 + c.Signature, support::Join(signatures, ", "));
  } else {
    table->Add(c.ID, utils::ToString(ID));
    table->Add(c.TYPE, Type);
    table->Add(c.CERTIFICATES, "");
    // Each certificate block is preceded by a blank row, and one more closes the list. The pack's
    // Type is passed as the kind, so only a "custom" pack shows the extra rows.
    for (const auto& cert : Certificates) {
      table->Add("", "");
      cert.CertShow(Type, *table);
    }
    table->Add("", "");
  }
  // Both branches end with the hosts and the primary certificate.
  table->Add(c.Hosts, support::Join(Hosts, ", "));
  table->Add(c.PrimaryCert, utils::ToString(PrimaryCertificate));
  table->Print();
}

void CertificatePacksList::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.TYPE, c.PrimaryCert, c.HOSTS});
  for (const auto& pack : *this) {
    bool universal = pack.Type == UNIVERSAL_PACK_TYPE;
    // The universal pack's ID cell is left empty, and its type is shown as the translated
    // universal label rather than the raw type.
    table->Add(universal ? "" : utils::ToString(pack.ID), universal ? c.UNIVERSAL : pack.Type,
               utils::ToString(pack.PrimaryCertificate), support::Join(pack.Hosts, ","));
  }
  table->Print();
}

// Returns the first matching pack, or nullptr when none matches. An empty id finds the universal
// pack. Any other id matches a pack's ID, or, when the ID is null, its primary certificate; in
// both cases the value must be text to match.
const CertificatePacks* CertificatePacksList::Search(std::string_view id) const {
  for (const auto& pack : *this) {
    if (id.empty()) {
      if (pack.Type == UNIVERSAL_PACK_TYPE) return &pack;
    } else if (pack.ID.is_null() ? IsText(pack.PrimaryCertificate, id) : IsText(pack.ID, id)) {
      return &pack;
    }
  }
  return nullptr;
}

// Decodes first, so malformed JSON fails before any field check. A missing Cert or PrivateKey
// throws std::runtime_error, while an unknown bundle-method word throws InvalidUsageError. A known
// word is replaced by its service value, and an empty one stays empty for the service's default.
CustomCertInput NewCustomCertInput(std::string_view json) {
  auto input = Decode<CustomCertInput>(json);
  if (input.Cert.empty()) throw std::runtime_error(T("Field 'Cert' in json string/file is required."));
  if (input.PrivateKey.empty())
    throw std::runtime_error(T("Field 'PrivateKey' in json string/file is required."));
  if (!input.BundleMethod.empty()) {
    auto it = constant::CertBundleMethodMap.find(input.BundleMethod);
    if (it == constant::CertBundleMethodMap.end())
      throw errors::InvalidUsageError(
          "Valid values for field 'BundleMethod' in json string/file are 'compatible', 'modern', "
          "'user-defined'");
    input.BundleMethod = it->second;
  }
  return input;
}

// CertUpdate describes the same input file as Certificate, so it shares its description, sample
// and field lists.
std::string CertUpdate::GetDescription(std::string_view field) const {
  return CertificateDescription(field);
}

std::string CertUpdate::GetJSONSample() const {
  return kCertificateSample;
}

std::vector<std::string> CertUpdate::GetOptionalFields() const {
  return {"bundle_method"};
}

std::vector<std::string> CertUpdate::GetRequiredFields() const {
  return {"certificate", "private_key"};
}

// Only the certificates field has a description. Its id and priority sub-lines each start on a new
// line indented by 27 spaces, followed by the colored key and the colon symbol.
std::string CertPriorityUpdate::GetDescription(std::string_view field) const {
  if (field != "certificates") return "";
  const std::string line = constant::LINE_BREAK + std::string(27, ' ');
  const auto& colon = constant::Translated().SYMBOL_COLON;
  return T("An array of objects with the follow fields.") + line + constant::ValueString("id") + colon +
         T("Custom certificate identifier.") + line + constant::ValueString("priority") + colon +
         T("The order/priority in which the certificate will be used in a request. Higher numbers will be "
           "tried first.");
}

std::string CertPriorityUpdate::GetJSONSample() const {
  return kPrioritySample;
}

std::vector<std::string> CertPriorityUpdate::GetOptionalFields() const {
  return {};
}

std::vector<std::string> CertPriorityUpdate::GetRequiredFields() const {
  return {"certificates"};
}

// Entries are numbered from 0 in messages, so the first entry is certificate 0. A Priority of 0
// counts as missing, so 0 cannot be given as a priority. An empty certificates list fails before
// any entry is checked.
CertPriorityUpdateInputs NewCertPriorityUpdateInputs(std::string_view json) {
  auto inputs = Decode<CertPriorityUpdateInputs>(json);
  if (inputs.Certificates.empty()) throw std::runtime_error("No certificates is found in json string/file.");
  for (std::size_t i = 0; i < inputs.Certificates.size(); ++i) {
    const auto& entry = inputs.Certificates[i];
    const support::TemplateValues number = {{"CertNum", std::to_string(i)}};
    if (entry.ID.empty())
      throw std::runtime_error(T("Field 'ID' is missing in certificate {{.CertNum}}.", number));
    if (entry.Priority == 0)
      throw std::runtime_error(T("Field 'Priority' is missing in certificate {{.CertNum}}.", number));
  }
  return inputs;
}

// Throws the first failure, in this order: the cert type is missing, then it is not one of
// REQUEST_TYPE_CHOICES, then the validity is not in REQUESTED_VALIDITY_CHOICES, then no hostnames
// are given, then there are more than MAX_ORIGIN_HOSTNAMES. The offending value is colored in the
// message.
void OriginCertificateRequest::Verify() const {
  using sdk::terminal::EntityNameColor;
  if (RequestType.empty()) throw errors::InputMissing("--cert-type");
  if (!utils::ContainsInStringSlices(REQUEST_TYPE_CHOICES, RequestType))
    throw errors::InvalidUsageError(
        T("Unknown request type '{{.RequestType}}', only 'origin-rsa' and 'origin-ecc' are supported now.",
          {{"RequestType", EntityNameColor(RequestType)}}));
  if (!utils::ContainsInIntSlices(REQUESTED_VALIDITY_CHOICES, RequestedValidity))
    throw errors::InvalidUsageError(T(
        "Unsupported request validity number '{{.RequestedValidity}}', only 7, 30, 90, 365, 730, 1095, 5475 "
        "are supported now.",
        {{"RequestedValidity", EntityNameColor(std::to_string(RequestedValidity))}}));
  if (Hostnames.empty()) throw errors::InputMissing("--hostnames");
  if (Hostnames.size() > MAX_ORIGIN_HOSTNAMES)
    throw errors::InvalidUsageError(
        T("Too many hostnames. Origin certificate can comprise of up to 100 hostnames."));
}

// The CSR and private key rows appear only when non-empty; the other five rows are always shown,
// even when empty.
void OriginCertificate::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, Id);
  table->Add("Cert Type", RequestType);
  table->Add(c.EXPIRES_ON, ExpiresOn);
  table->Add(c.HOSTNAMES, display::Join(Hostnames, ","));
  table->Add(c.CERTIFICATE, Certificate);
  if (!Csr.empty()) table->Add(c.CSR, Csr);
  if (!PrivateKey.empty()) table->Add(c.PRIVATE_KEY, PrivateKey);
  table->Print();
}

// Lists one row per origin certificate, with its hostnames joined by commas without spaces.
void OriginCertificates::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.EXPIRES_ON, c.HOSTNAMES});
  for (const auto& cert : *this) table->Add(cert.Id, cert.ExpiresOn, display::Join(cert.Hostnames, ","));
  table->Print();
}

}  // namespace quarn::models
