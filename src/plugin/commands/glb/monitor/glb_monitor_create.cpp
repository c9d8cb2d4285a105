/*
 * Implements glb-monitor-create, which sends user JSON to create a GLB monitor, and builds the
 * --json-str help text that glbMonitorUpdate inherits. GetMetadata calls generateDesc, which sets
 * the describer's Fields, PartialFields and JsonSample and then renders them through Description.
 * Fields holds the settings every monitor has. PartialFields holds a TCP group with a required
 * port and an HTTP/HTTPS group with an optional port plus the HTTP settings. Run parses the common
 * input options, announces the instance and sends JsonStr to the client. Each field helper builds
 * one describer::Field through Described.
 */
#include "plugin/commands/glb/monitor/monitor.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb::monitor {
namespace {

using i18n::N;
using i18n::T;
using sdk::terminal::EntityNameColor;

// Each line of the sample is put after the help's field prefix.
const char* const kSample = R"sample(
    For HTTP/HTTPS:
        {
            "description": "Login page monitor",
            "type": "https",
            "method": "GET",
            "path": "/health",
            "header": {
                "Host": [
                    "example.com"
                ],
                "X-App-ID": [
                    "abc123"
                ]
            },
            "timeout": 5,
            "retries": 2,
            "interval": 90,
            "follow_redirects": true,
            "allow_insecure": false,
            "expected_codes": "2xx",
            "expected_body": "alive"
        }
    For TCP:
        {
            "description": "Database monitor",
            "type": "tcp",
            "port": 80,
            "timeout": 5,
            "retries": 2,
            "interval": 90
        })sample";

// Callers wrap the message id in N, and the translation happens here through T, so the help is
// translated at the moment each field is built.
describer::Field Described(std::string name, bool required, const char* id) {
  return {.Name = std::move(name), .Required = required, .Description = T(id)};
}

}  // namespace

using i18n::T;
using sdk::terminal::EntityNameColor;

command::CommandMetadata glbMonitorCreate::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "glb-monitor-create",
      .Description = T("Create a GLB monitor for a given service instance."),
      .Usage = std::vector<std::string>{constant::USAGE_REQUIRED_COMMON_INPUT_OPTIONS},
      .Flags = GetCommonInputsOptions(generateDesc()),
  };
}

// The context goes unused because create takes no positional argument, only the JSON input.
void glbMonitorCreate::Run(cli::Context&) {
  ParseCommonInputsOptions(true);
  Say(T("Creating a GLB monitor for service instance '{{.Instance}}' ...",
        {{"Instance", EntityNameColor(Instance)}}));
  // JsonStr is the input read by ParseCommonInputsOptions, so that call must come first.
  auto answer = Client->GlbMonitorCreate(GetCrn(), JsonStr);
  Ok();
  Show(answer.Result);
}

// Assigns Fields, JsonSample and PartialFields rather than appending to them. Each GetMetadata
// call runs this again, so repeated calls give the same text, with 5 common fields and 2 groups.
std::string glbMonitorCreate::generateDesc() {
  initFields();
  JsonSample = kSample;
  // Port is listed in both groups with different flags: fieldPort(true) for TCP, where it is
  // required, and fieldPort(false) for HTTP/HTTPS, where it is optional.
  PartialFields = {
      {.Decription = T("For \"TCP\" type health check:"), .Fields = {fieldPort(true)}},
      {.Decription = T("For \"HTTP/HTTPS\" type health check:"),
       .Fields = {fieldPort(false), fieldExpectedBody(), fieldExpectedCode(), fieldMethod(), fieldPath(),
                  fieldHeader(), fieldFollowRedirects(), fieldAllowInsecure()}},
  };
  // Rendering comes last because Description reads the fields, groups and sample set just above.
  return Description();
}

std::string glbMonitorCreate::Description() const {
  // The leading sentence comes first, followed by the describer's rendering of fields, groups and
  // sample, with constant::JSON_DESC_PREFIX passed as the prefix.
  return GetDescription(T("The JSON data used to describe a GLB monitor."), constant::JSON_DESC_PREFIX);
}

void glbMonitorCreate::initFields() {
  Fields = {fieldType(), fieldDescription(), fieldTimeout(), fieldRetries(), fieldInterval()};
}

describer::Field glbMonitorCreate::fieldType() const {
  auto f = Described("type", true, N("The protocol to use for the healthcheck."));
  // The only field here with Choices. The help lists these three protocol names as the accepted
  // values.
  f.Choices = {"HTTP", "HTTPS", "TCP"};
  return f;
}

describer::Field glbMonitorCreate::fieldDescription() const {
  return Described("description", false, N("Description."));
}

describer::Field glbMonitorCreate::fieldTimeout() const {
  return Described("timeout", false,
                   N("The timeout (in seconds) before marking the health check as failed."));
}

describer::Field glbMonitorCreate::fieldRetries() const {
  return Described(
      "retries", false,
      N("The number of retries to attempt in case of a timeout before marking the origin as unhealthy."));
}

describer::Field glbMonitorCreate::fieldInterval() const {
  return Described("interval", false, N("The interval between each health check."));
}

// The caller decides whether the port is required, because the TCP group and the HTTP/HTTPS group
// differ on it.
describer::Field glbMonitorCreate::fieldPort(bool required) const {
  return Described("port", required, N("The TCP port to use for the health check."));
}

describer::Field glbMonitorCreate::fieldExpectedBody() const {
  return Described("expected_body", false,
                   N("A case-insensitive sub-string to look for in the response body."));
}

describer::Field glbMonitorCreate::fieldExpectedCode() const {
  return Described("expected_codes", false,
                   N("The expected HTTP response code or code range of the health check."));
}

describer::Field glbMonitorCreate::fieldMethod() const {
  return Described("method", false, N("The HTTP method to use for the health check."));
}

describer::Field glbMonitorCreate::fieldPath() const {
  return Described("path", false, N("The endpoint path to health check against."));
}

describer::Field glbMonitorCreate::fieldHeader() const {
  return Described("header", false, N("The HTTP request headers to send in the health check."));
}

describer::Field glbMonitorCreate::fieldFollowRedirects() const {
  return Described("follow_redirects", false, N("Follow redirects if returned by the origin."));
}

describer::Field glbMonitorCreate::fieldAllowInsecure() const {
  return Described("allow_insecure", false, N("Do not validate the certificate when monitor use HTTPS."));
}

}  // namespace quarn::glb::monitor
