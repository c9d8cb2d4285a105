/*
 * Builds the translated texts and field descriptions for origin certificates. Each Field function
 * calls PackageTexts afresh, so the descriptions follow the catalog in force at call time.
 * ORIGIN_CERTIFICATE_FIELDS returns the four fields in a fixed order.
 */
#include "plugin/commands/origin_certificates/origin_certificates.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::origin_certificates {

using i18n::T;

Texts PackageTexts() {
  Texts t;
  t.DESC_REQUEST_TYPE = T("Signature type desired on certificate.");
  t.DESC_HOSTNAMES = T("Array of hostnames or wildcard names bound to the certificate.");
  t.DESC_REQUESTED_VALIDITY = T("The number of days for which the certificate should be valid.");
  std::string own =
      T("Specify your own Certificate Signing Request.") + constant::SPACE + T("This value is optional.");
  std::string generated = T("If not set Quarn will create the public and private key and create a CSR.");
  // The plain-text usage joins the two sentences with a line break and a tab; the JSON form keeps
  // them as two separate entries.
  t.CSR_USAGE = own + "\n\t" + generated;
  t.CSR_USAGE_JSON = {own, generated};
  return t;
}

// Only request_type and hostnames are marked required.
describer::Field FieldRequestType() {
  return {.Name = "request_type",
          .Required = true,
          .Description = PackageTexts().DESC_REQUEST_TYPE,
          .Choices = CHOICES_REQUEST_TYPE,
          .Type = "string"};
}

describer::Field FieldHostnames() {
  return {
      .Name = "hostnames", .Required = true, .Description = PackageTexts().DESC_HOSTNAMES, .Type = "string"};
}

describer::Field FieldRequestedValidity() {
  // The empty second line puts the valid values the help adds on a line of their own.
  return {.Name = "requested_validity",
          .Description = utils::Value::array({PackageTexts().DESC_REQUESTED_VALIDITY, ""}),
          .Choices = CHOICES_REQUESTED_VALIDITY};
}

describer::Field FieldCsr() {
  // PackageTexts always sets exactly two entries, so indexes 0 and 1 exist.
  auto lines = PackageTexts().CSR_USAGE_JSON;
  return {.Name = "csr", .Description = utils::Value::array({lines[0], lines[1]})};
}

std::vector<describer::Field> ORIGIN_CERTIFICATE_FIELDS() {
  return {FieldRequestType(), FieldHostnames(), FieldRequestedValidity(), FieldCsr()};
}

}  // namespace quarn::origin_certificates
