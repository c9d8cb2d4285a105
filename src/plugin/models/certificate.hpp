#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/table.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// A zone's edge certificates (the packs the service issues and the custom
// certificates users upload) and the origin certificates the service signs,
// with the checks of the user's input for them and their table views.
namespace quarn::models {

/// The pack type the service gives a zone's universal pack.
inline constexpr std::string_view UNIVERSAL_PACK_TYPE = "zoraruzura";

struct GeoRestrictions {
  std::string Label;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<GeoRestrictions>("GeoRestrictions", Field("label", &GeoRestrictions::Label, kOmitEmpty));
  }
};

/// One edge certificate; also the describer of the upload input.
struct Certificate {
  /// As received, usually a text.
  utils::Value ID;
  std::vector<std::string> Hosts;
  std::string Issuer;
  std::string Signature;
  std::string Status;
  /// The service's value ("ubiquitous", "optimal", "force").
  std::string BundleMethod;
  std::optional<models::GeoRestrictions> GeoRestrictions;
  std::string ZoneID;
  // The times as received.
  std::string UploadedOn;
  std::string ModifiedOn;
  std::string ExpiresOn;
  std::int64_t Priority = 0;

  /// Adds the certificate's rows, each label indented by four blanks, to
  /// `table` without printing it: ID, Hosts, Issuer, Signature, Status, the
  /// three times, and for the kind "custom" the bundle method word, the
  /// domain id and the priority.
  void CertShow(std::string_view kind, sdk::terminal::Table& table) const;

  // The JSON input of certificate upload.
  std::string GetDescription(std::string_view field) const;
  std::string GetJSONSample() const;
  std::vector<std::string> GetOptionalFields() const;
  std::vector<std::string> GetRequiredFields() const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using C = Certificate;
    return Record<C>(
        "Certificate", Field("id", &C::ID, kOmitEmpty), Field("hosts", &C::Hosts, kOmitEmpty),
        Field("issuer", &C::Issuer, kOmitEmpty), Field("signature", &C::Signature, kOmitEmpty),
        Field("status", &C::Status, kOmitEmpty), Field("bundle_method", &C::BundleMethod, kOmitEmpty),
        Field("geo_restrictions", &C::GeoRestrictions, kOmitEmpty), Field("zone_id", &C::ZoneID, kOmitEmpty),
        Field("uploaded_on", &C::UploadedOn, kOmitEmpty), Field("modified_on", &C::ModifiedOn, kOmitEmpty),
        Field("expires_on", &C::ExpiresOn, kOmitEmpty), Field("priority", &C::Priority, kOmitEmpty));
  }
};

/// A certificate shown as a custom certificate.
struct CustomCertificate : Certificate {
  /// Detail table of the rows of CertShow with the kind "custom".
  void Show(sdk::terminal::UI& ui) const;
};

struct CustomCerts : List<Certificate> {
  using List::List;

  /// List table ID, Status, Expires On, Hosts (joined with ",").
  void Show(sdk::terminal::UI& ui) const;
};

/// One certificate pack of a zone.
struct CertificatePacks {
  utils::Value ID;
  std::string Type;
  std::vector<std::string> Hosts;
  /// The id of the pack's primary certificate, as received.
  utils::Value PrimaryCertificate;
  std::vector<Certificate> Certificates;

  /// Detail table: the universal pack in short (type "universal" and its
  /// certificates' signatures), any other with its id, type and each
  /// certificate's rows; then Hosts and Primary certificate.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using P = CertificatePacks;
    return Record<P>("CertificatePacks", Field("id", &P::ID, kOmitEmpty), Field("type", &P::Type, kOmitEmpty),
                     Field("hosts", &P::Hosts, kOmitEmpty),
                     Field("primary_certificate", &P::PrimaryCertificate, kOmitEmpty),
                     Field("certificates", &P::Certificates, kOmitEmpty));
  }
};

struct CertificatePacksList : List<CertificatePacks> {
  using List::List;

  /// List table ID, Type, Primary certificate, Hosts (joined with ",").
  void Show(sdk::terminal::UI& ui) const;

  /// The first pack of the universal type for an empty id; else the first
  /// whose id is a text equal to `id`, or, for a pack without id, whose
  /// primary certificate is. nullptr when none matches.
  const CertificatePacks* Search(std::string_view id) const;
};

/// The input of certificate upload and update.
struct CustomCertInput {
  std::string Cert;
  std::string PrivateKey;
  /// The service's value once NewCustomCertInput has checked the input.
  std::string BundleMethod;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using I = CustomCertInput;
    return Record<I>("CustomCertInput", Field("certificate", &I::Cert), Field("private_key", &I::PrivateKey),
                     Field("bundle_method", &I::BundleMethod));
  }
};

/// The JSON text as a certificate input: certificate and private key
/// required, a bundle method word replaced by the service's value. Throws the
/// decoding error, a plain error for a missing field, or a usage error for an
/// unknown bundle method.
CustomCertInput NewCustomCertInput(std::string_view json);

/// Describes the JSON input of certificate update.
struct CertUpdate {
  std::string GetDescription(std::string_view field) const;
  std::string GetJSONSample() const;
  std::vector<std::string> GetOptionalFields() const;
  std::vector<std::string> GetRequiredFields() const;
};

/// One entry of a priority change; also the describer of that input.
struct CertPriorityUpdate {
  std::string ID;
  std::int64_t Priority = 0;

  std::string GetDescription(std::string_view field) const;
  std::string GetJSONSample() const;
  std::vector<std::string> GetOptionalFields() const;
  std::vector<std::string> GetRequiredFields() const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<CertPriorityUpdate>("CertPriorityUpdate", Field("id", &CertPriorityUpdate::ID),
                                      Field("priority", &CertPriorityUpdate::Priority));
  }
};

struct CertPriorityUpdateInputs {
  std::vector<CertPriorityUpdate> Certificates;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<CertPriorityUpdateInputs>("CertPriorityUpdateInputs",
                                            Field("certificates", &CertPriorityUpdateInputs::Certificates));
  }
};

/// The JSON text as a priority change: at least one entry, each with an id
/// and a priority other than 0 (entries counted from 0 in the messages).
/// Throws the decoding error or a plain error.
CertPriorityUpdateInputs NewCertPriorityUpdateInputs(std::string_view json);

/// The signature types the service signs origin certificates with.
extern const std::vector<std::string> REQUEST_TYPE_CHOICES;
/// Validities in days; 0 leaves the choice to the service.
extern const std::vector<std::int64_t> REQUESTED_VALIDITY_CHOICES;
/// At most this many host names in one origin certificate.
inline constexpr std::size_t MAX_ORIGIN_HOSTNAMES = 100;

/// A request for an origin certificate.
struct OriginCertificateRequest {
  std::string RequestType;
  std::vector<std::string> Hostnames;
  std::int64_t RequestedValidity = 0;
  std::string Csr;

  /// Throws the first failure (all usage errors): no type, an unknown type,
  /// an unsupported validity, no host names, more than MAX_ORIGIN_HOSTNAMES.
  void Verify() const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = OriginCertificateRequest;
    return Record<R>(
        "OriginCertificateRequest", Field("request_type", &R::RequestType), Field("hostnames", &R::Hostnames),
        Field("requested_validity", &R::RequestedValidity, kOmitEmpty), Field("csr", &R::Csr, kOmitEmpty));
  }
};

struct OriginCertificate {
  std::string RequestType;
  std::optional<std::vector<std::string>> Hostnames;
  std::string Id;
  std::string Certificate;
  std::string ExpiresOn;
  std::string Csr;
  /// Sent only when the service generated the key pair.
  std::string PrivateKey;

  /// Detail table: ID, Cert Type, Expires On, Host Names, Certificate, then
  /// CSR and Private Key when present.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using O = OriginCertificate;
    return Record<O>("OriginCertificate", Field("request_type", &O::RequestType, kOmitEmpty),
                     Field("hostnames", &O::Hostnames), Field("id", &O::Id),
                     Field("certificate", &O::Certificate), Field("expires_on", &O::ExpiresOn),
                     Field("csr", &O::Csr, kOmitEmpty), Field("private_key", &O::PrivateKey, kOmitEmpty));
  }
};

struct OriginCertificates : List<OriginCertificate> {
  using List::List;

  /// List table ID, Expires On, Host Names (joined with ",").
  void Show(sdk::terminal::UI& ui) const;
};

using CertificatePackResponse = Envelope<CertificatePacks>;
using CertificatePackListResponse = ListEnvelope<CertificatePacksList>;
using CustomCertResponse = Envelope<CustomCertificate>;
using CustomCertsResponse = ListEnvelope<CustomCerts>;
using OriginCertificateResponse = Envelope<OriginCertificate>;
using OriginCertificatesResponse = ListEnvelope<OriginCertificates>;

}  // namespace quarn::models
