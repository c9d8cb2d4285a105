/*
 * Creates an origin certificate for a domain from either the options or one JSON document, and
 * both paths end in the same JsonStr text. With JSON input, the text is decoded only so it can be
 * verified, then sent unchanged. With options, the cert-type and csr flags write into the cert
 * member and the validity into requestedValidity through their flag destinations; Run then adds
 * the split host names, verifies the request and serializes it back into JsonStr.
 */
#include "plugin/commands/origin_certificates/origin_certificates.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/certificate.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_writer.hpp"

namespace quarn::origin_certificates {
namespace {

using i18n::T;
using sdk::terminal::EntityNameColor;

// Every value split at every ",", blanks and empty parts kept.
std::vector<std::string> SplitHostnames(const std::vector<std::string>& values) {
  // For {"a.com,b.com", "c.com"}, the first value gives "a.com" (comma at 5), then start 6 finds
  // no comma and gives "b.com"; the second value gives "c.com". "a,,b" yields "a", "", "b", and an
  // empty value yields one empty name.
  std::vector<std::string> names;
  for (const auto& value : values) {
    std::size_t start = 0;
    while (true) {
      auto comma = value.find(',', start);
      names.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return names;
}

}  // namespace

std::string_view originCertificsteCreate::CommandName() const {
  return "origin-certificate-create";
}

command::CommandMetadata originCertificsteCreate::GetMetadata() {
  // These are assigned before the flag list below calls GetDescription.
  Fields = ORIGIN_CERTIFICATE_FIELDS();
  JsonSample = ORIGIN_CERTIFICATE_JSON_SAMPLE;
  const auto texts = PackageTexts();
  const auto& domain = constant::ARGS_DOMAIN;
  // The --requested-validity default of 5475 matches the member initializer. --hostnames has no
  // destination because Run reads it with StringSlice, so repeated options and comma-joined values
  // both work.
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Create a Quarn-signed certificate."),
      .Usage =
          std::vector<std::vector<std::string>>{
              {domain, "--cert-type CERT_TYPE", "--hostnames HOSTNAME1", "[--hostnames HOSTNAME2]",
               "[--requested-validity DAYS]", "[--csr CSR]"},
              {domain, "--json-str JSON_STR"},
              {domain, "--json-file JSON_FILE"},
          },
      .Flags =
          {
              cli::StringFlag{
                  .Name = "cert-type",
                  .Usage = constant::ValidValuesString(texts.DESC_REQUEST_TYPE, CHOICES_REQUEST_TYPE),
                  .Destination = &cert.RequestType},
              cli::StringSliceFlag{.Name = "hostnames", .Usage = texts.DESC_HOSTNAMES},
              cli::IntFlag{.Name = "requested-validity",
                           .Usage = texts.DESC_REQUESTED_VALIDITY + "\n\t" +
                                    constant::ValidValuesString("", CHOICES_REQUESTED_VALIDITY),
                           .Value = 5475,
                           .Destination = &requestedValidity},
              cli::StringFlag{.Name = "csr", .Usage = texts.CSR_USAGE, .Destination = &cert.Csr},
              GenerateOptionJsonStr(GetDescription(T("The JSON data describing an origin certificate."),
                                                   constant::JSON_DESC_PREFIX)),
              GenerateOptionJsonFile(),
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void originCertificsteCreate::Run(cli::Context& c) {
  // This passes false, while the page-rule commands, whose usage marks the JSON options as
  // required, pass true; here JSON is only one of three usage forms.
  ParseCommonInputsOptions(false);
  auto zone = GetDomainID(c);
  models::OriginCertificateRequest request;
  // A non-empty JsonStr means JSON came from --json-str or --json-file; the error below uses
  // JsonFile to tell the two apart.
  if (!JsonStr.empty()) {
    // The JSON is the whole request: it is checked on its own and sent as
    // given, so the service receives exactly what passed the check. An option
    // that would describe the request too is refused rather than dropped.
    for (const char* option : {"cert-type", "hostnames", "requested-validity", "csr"}) {
      if (!c.IsSet(option)) continue;
      throw errors::InvalidUsageError(
          T("Can not set '{{.Option}}' and '{{.JsonOption}}' together.",
            {{"Option", EntityNameColor(std::string("--") + option)},
             {"JsonOption", EntityNameColor(JsonFile.empty() ? "--json-str" : "--json-file")}}));
    }
    request = models::Decode<models::OriginCertificateRequest>(JsonStr);
  } else {
    // This type check runs only on the option path, not on the JSON path.
    if (!utils::ContainsInStringSlices(models::REQUEST_TYPE_CHOICES, cert.RequestType))
      throw errors::InvalidUsageError(
          T("Unknown cert type '{{.RequestType}}', only 'origin-rsa' and 'origin-ecc' are supported now.",
            {{"RequestType", EntityNameColor(cert.RequestType)}}));
    cert.RequestedValidity = requestedValidity;
    cert.Hostnames = SplitHostnames(c.StringSlice("hostnames"));
    request = cert;
    // Serializing the assembled request lets the single Create call below send the input of both
    // paths the same way.
    JsonStr = support::json::Compact(models::ToJSON(request));
  }
  // Verify runs on both paths, before Say and before the Create call.
  request.Verify();
  Say(T("Creating origin certificates for '{{.DomainID}}'...", {{"DomainID", EntityNameColor(zone)}}));
  auto answer = Client->OriginCertificateCreate(GetCrn(), zone, JsonStr);
  Ok();
  // A key pair the service generated is shown here, the only time the user can get its private key.
  Show(answer.Result);
}

}  // namespace quarn::origin_certificates
