/*
 * Builds the translated feature tables and the help texts that list them. BuildTables fills every
 * choice table and the 28-entry feature table through T, so their text follows the translate
 * function in force when it runs. SetupTables stores one build in a start-up value, and Features
 * returns the stored one. GroupFeatures turns group names into feature lists.
 * GetSortedFeatureUsage and ValuesDescription format help blocks from the tables, and
 * generateOptionValue walks kValueEntries to assemble the --value help of domain-settings-update.
 */
#include <algorithm>

#include "plugin/commands/domainsettings/domainsettings.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "support/startup_value.hpp"

namespace quarn::domainsettings {
namespace {

using constant::FLAG_PREFIX;
using constant::SPACE4;
using constant::TYPE_PREFIX;
using i18n::T;

// The valid-values sentence is appended straight after a description with no separator, giving
// "...is enabled.Valid values for ...".
std::string VV(std::string_view key, const std::vector<std::string>& values) {
  return constant::ValidValuesForKeyInString(key, values);
}

// A function-local static, so the single StartupValue is created on the first call from either
// SetupTables or Features, with BuildTables handed to it.
support::StartupValue<Tables>& State() {
  static support::StartupValue<Tables> state(BuildTables);
  return state;
}

// How the value help describes a feature's value.
enum class ValueHelp { kSwitch, kChallengeTTL, kChoices, kMaxUpload, kTLSVersion, kKeyValues };

// One value-help entry. example is only read in the kKeyValues branch, so the other entries leave
// it nullptr.
struct ValueEntry {
  const char* id;
  ValueHelp help;
  const char* example;  // the key=value features' fixed example line
};

// Every feature in ascending order of id, as the value help lists them.
constexpr ValueEntry kValueEntries[] = {
    {"always_use_https", ValueHelp::kSwitch, nullptr},
    {"automatic_https_rewrites", ValueHelp::kSwitch, nullptr},
    {"browser_check", ValueHelp::kSwitch, nullptr},
    {"challenge_ttl", ValueHelp::kChallengeTTL, nullptr},
    {"cname_flattening", ValueHelp::kChoices, nullptr},
    {"hotlink_protection", ValueHelp::kSwitch, nullptr},
    {"http2", ValueHelp::kSwitch, nullptr},
    {"image_load_optimization", ValueHelp::kSwitch, nullptr},
    {"image_size_optimization", ValueHelp::kChoices, nullptr},
    {"ip_geolocation", ValueHelp::kSwitch, nullptr},
    {"ipv6", ValueHelp::kSwitch, nullptr},
    {"max_upload", ValueHelp::kMaxUpload, nullptr},
    {"min_tls_version", ValueHelp::kTLSVersion, nullptr},
    {"minify", ValueHelp::kKeyValues, "Eg: -v css=on,html=off,js=on"},
    {"mobile_redirect", ValueHelp::kKeyValues, "Eg: -v status=on,mobile_subdomain=m,strip_uri=true"},
    {"opportunistic_encryption", ValueHelp::kSwitch, nullptr},
    {"origin_error_page_pass_thru", ValueHelp::kSwitch, nullptr},
    {"prefetch_preload", ValueHelp::kSwitch, nullptr},
    {"pseudo_ipv4", ValueHelp::kChoices, nullptr},
    {"response_buffering", ValueHelp::kSwitch, nullptr},
    {"script_load_optimization", ValueHelp::kSwitch, nullptr},
    {"security_header", ValueHelp::kKeyValues,
     "Eg: -v enabled=true,max_age=100,include_subdomains=true,preload=true,nosniff=true"},
    {"server_side_exclude", ValueHelp::kSwitch, nullptr},
    {"sha1_support", ValueHelp::kSwitch, nullptr},
    {"tls_client_auth", ValueHelp::kSwitch, nullptr},
    {"true_client_ip_header", ValueHelp::kSwitch, nullptr},
    {"waf", ValueHelp::kSwitch, nullptr},
    {"websockets", ValueHelp::kSwitch, nullptr},
};

}  // namespace

Tables BuildTables() {
  // Appended as is, with no space in between, to the single description line of the eight
  // enterprise features.
  const std::string& enterprise = constant::Translated().ENTERPRISE_ONLY_TAG;
  const std::vector<std::string> onOff = {"on", "off"};
  const std::vector<std::string> trueFalse = {"true", "false"};
  Tables t;
  t.CNAME_FLATTENING = {
      {"flatten_at_root", T("Flatten CNAME at root domain. This is the default value.")},
      {"flatten_all", T("Flatten all CNAME records under your domain.")},
  };
  t.IMAGE_SIZE_OPTIMIZATION = {
      {"off", T("Disable Image Size Optimization.")},
      {"lossless", T("Reduce the size of image files without impacting visual quality.")},
      {"lossy", T("The file size of JPEG images is reduced using lossy compression, which may reduce visual "
                  "quality.")},
  };
  t.MINIFY = {
      {"css", T("Automatically minify all CSS for your website.") + VV("css", onOff)},
      {"html", T("Automatically minify all HTML for your website.") + VV("html", onOff)},
      {"js", T("Automatically minify all JS for your website.") + VV("js", onOff)},
  };
  t.MOBILE_REDIRECT = {
      {"status", T("Whether or not the mobile redirection is enabled.") + VV("status", onOff)},
      {"mobile_subdomain",
       T("Which subdomain prefix you wish to redirect visitors on mobile devices to(subdomain "
         "must already exist).")},
      {"strip_uri",
       T("Whether to drop the current page path and redirect to the mobile subdomain URL root.") +
           VV("strip_uri", trueFalse)},
  };
  t.PSEUDO_IPV4 = {
      {"off", T("Disable Pseudo IPv4.")},
      {"add_header", T("Add additional Cf-Pseudo-IPv4 header only.")},
      {"overwrite_header",
       T("Overwrite the existing Cf-Connecting-IP and X-Forwarded-For headers with a pseudo IPv4 address.")},
  };
  t.SECURITY_HEADER = {
      {"enabled", T("Whether or not security_header is enabled.") + VV("enabled", trueFalse)},
      {"max_age", T("Specify the duration(in seconds) security_header are cached in browsers.")},
      {"include_subdomains", T("Every domain below the domain will inherit the same security_header.") +
                                 VV("include_subdomains", trueFalse)},
      {"preload",
       T("Whether or not to permit browsers to preload security_header config.") + VV("preload", trueFalse)},
      {"nosniff",
       T("Whether or not to send 'X-Content-Type-Options: nosniff' header.") + VV("nosniff", trueFalse)},
  };
  // The map holds copies of the six tables, keyed by feature id; each kChoices or kKeyValues id in
  // kValueEntries needs an entry here, or ValuesDescription's at() throws.
  t.FEATURE_CHOICES = {
      {"cname_flattening", t.CNAME_FLATTENING},
      {"image_size_optimization", t.IMAGE_SIZE_OPTIMIZATION},
      {"minify", t.MINIFY},
      {"mobile_redirect", t.MOBILE_REDIRECT},
      {"pseudo_ipv4", t.PSEUDO_IPV4},
      {"security_header", t.SECURITY_HEADER},
  };

  // Assignment by id, so a repeated id would keep only its last lines; the table's key order, not
  // the order of these calls, decides how the help lists them.
  auto add = [&](const std::string& id, std::vector<std::string> lines) {
    t.SUPPORTED_DOAMIN_FEATURES[id] = command::Type{.Description = std::move(lines)};
  };
  add("always_use_https",
      {T("Redirect all requests with scheme \"http\" to \"https\". This applies to all http "
         "requests to the domain.")});
  add("automatic_https_rewrites",
      {T("Help fix mixed content by changing \"http\" to \"https\" for all resources "
         "or links on your web site that can be served with HTTPS.")});
  add("browser_check",
      {T("Evaluate HTTP headers from your visitors browser for threats. If a threat is found a "
         "block page will be delivered.")});
  add("challenge_ttl",
      {T("Specify how long a visitor with a bad IP reputation is allowed access to your website "
         "after completing a challenge.")});
  // Two description lines, which GetSortedFeatureUsage prints on separate indented rows.
  add("cname_flattening",
      {T("Follow a CNAME to where it points and return that IP address instead of the CNAME record."),
       T("By default, only flatten the CNAME at the root of your domain.")});
  add("hotlink_protection", {T("Protect your images from off-site linking.")});
  add("http2", {T("Accelerate your website with HTTP/2.")});
  add("image_load_optimization",
      {T("Improve load time for pages that include images on mobile devices with slow "
         "network connections.") +
       enterprise});
  add("image_size_optimization",
      {T("Improve image load time by optimizing images hosted on your domain.") + enterprise});
  add("ip_geolocation",
      {T("Include the country code of the visitor location with all requests to your website.")});
  add("ipv6", {T("Enable IPv6 support and gateway.")});
  add("max_upload", {T("The amount of data visitors can upload to your website in a single request.")});
  add("min_tls_version",
      {T("Only allow HTTPS connections from visitors that support the selected TLS protocol "
         "version or newer.")});
  add("minify", {T("Reduce the file size of source code on your website.")});
  add("mobile_redirect",
      {T("Redirect visitors that are using mobile devices to a mobile-optimized website.")});
  // The first line ends in a blank before the line break, and the help test expects exactly that.
  add("opportunistic_encryption",
      {T("Opportunistic Encryption allows browsers to benefit from the improved performance of HTTP/2 "),
       T("by letting them know that your site is available over an encrypted connection.")});
  add("origin_error_page_pass_thru",
      {T("When Origin Error Page is set to \"On\", Quarn will proxy the 502 and 504 "
         "error pages directly from the origin.") +
       enterprise});
  add("prefetch_preload",
      {T("Quarn will prefetch any URLs included in the prefetch HTTP header.") + enterprise});
  add("pseudo_ipv4",
      {T("Adds an IPv4 header to requests when a client is using IPv6, but the server only supports "
         "IPv4.")});
  add("response_buffering",
      {T("Enable or disable buffering of responses from the origin server.") + enterprise});
  add("script_load_optimization",
      {T("Improve the paint time for pages that include JavaScript.") + enterprise});
  add("security_header", {T("Enforce web security policy for your website.")});
  add("server_side_exclude", {T("Automatically hide specific content from suspicious visitors.")});
  add("sha1_support", {T("Enable support for legacy user agents that do not support certificates signed with "
                         "modern SHA-2 signatures.")});
  add("tls_client_auth",
      {T("TLS client certificate presented for authentication on origin pull.") + enterprise});
  add("true_client_ip_header",
      {T("Quarn will send the end user’s IP address in the True-Client-IP header.") + enterprise});
  add("waf", {T("A Web Application Firewall (WAF) blocks requests that contain malicious content.")});
  add("websockets", {T("Allow WebSockets connections to your origin server.")});
  return t;
}

// Run at start-up so that T translates in the locale chosen then, not at some later first use.
void SetupTables() {
  State().Set(BuildTables());
}

const Tables& Features() {
  return State().Get();
}

std::vector<std::string> GroupFeatures(const std::string& group) {
  // Any other name must be a key of DOMAIN_SETTINGS_GROUPS_MAP, or at() throws std::out_of_range.
  if (group != "all") return DOMAIN_SETTINGS_GROUPS_MAP.at(group);
  std::vector<std::string> all;
  // Groups are joined in DOMAIN_SETTINGS_GROUPS order; "all" itself has no map entry, so the find
  // skips it.
  for (const auto& name : DOMAIN_SETTINGS_GROUPS) {
    auto list = DOMAIN_SETTINGS_GROUPS_MAP.find(name);
    if (list != DOMAIN_SETTINGS_GROUPS_MAP.end())
      all.insert(all.end(), list->second.begin(), list->second.end());
  }
  return all;
}

std::string GetSortedFeatureUsage(const std::string& usage, const command::TypeTable& features) {
  const std::string& colon = constant::Translated().SYMBOL_COLON;
  // The table is ordered by id, byte by byte.
  std::string text = usage + " " + T("Valid values are") + colon;
  // With the prefixes the tests expect, each id starts at column 32 and each of its description
  // lines at column 36, e.g. "cname_flattening": followed by two rows of text.
  for (const auto& [id, type] : features) {
    text += TYPE_PREFIX + SPACE4 + constant::ValueString(id) + colon;
    for (const auto& line : type.Description) text += TYPE_PREFIX + SPACE4 + SPACE4 + line;
  }
  return text;
}

std::string ValuesDescription(const std::string& feature) {
  // Only the six features of FEATURE_CHOICES may be passed; for any other id, at() throws.
  const auto& choices = Features().FEATURE_CHOICES.at(feature);
  const std::string& colon = constant::Translated().SYMBOL_COLON;
  std::vector<std::string> keys;
  std::string lines;
  for (const auto& [key, text] : choices) {
    keys.push_back(key);
    // Keys keep the table's order, not sorted: security_header lists enabled, max_age,
    // include_subdomains, preload, nosniff.
    lines += FLAG_PREFIX + SPACE4 + constant::ValueString(key) + colon + text;
  }
  // The sentence naming every key comes first and the key lines follow it, one per key.
  return VV(feature, keys) + lines;
}

cli::Flag domainSettingsUpdate::generateOptionValue() {
  std::string usage = T("The value set to the feature for domain.");
  for (const auto& entry : kValueEntries) {
    // Every entry starts on its own row, so the help has one row per feature at the same indent.
    usage += FLAG_PREFIX;
    switch (entry.help) {
      case ValueHelp::kSwitch:
        usage += VV(entry.id, {"on", "off"});
        break;
      case ValueHelp::kChallengeTTL:
        // One string holding all the numbers, so the sentence quotes them once as a single value
        // rather than each on its own.
        usage += VV(entry.id, {"300, 900, 1800, 2700, 3600, 7200, 10800, 14400, 28800, 57600, 86400, 604800, "
                               "2592000, 31536000"});
        break;
      case ValueHelp::kChoices:
        usage += ValuesDescription(entry.id);
        break;
      case ValueHelp::kMaxUpload:
        // max_upload has its own sentence, with its list of sizes on a row four blanks deeper
        // instead of the valid-values form.
        usage += T("Valid values(in MB) for \"max_upload\" are:") + FLAG_PREFIX + SPACE4 +
                 T("100, 125, 150, 175, 200 and 225, 250, 275, 300, 325, 350, 375, 400, 425, 450, 475, 500 "
                   "only for "
                   "Enterprise Plan.");
        break;
      case ValueHelp::kTLSVersion:
        usage += VV(entry.id, {"1.0", "1.1", "1.2", "1.3"});
        break;
      case ValueHelp::kKeyValues:
        // The fixed example follows the key lines, four blanks deeper than the entry row.
        usage += ValuesDescription(entry.id) + FLAG_PREFIX + SPACE4 + entry.example;
        break;
    }
  }
  // Destination points at this object's value member, so the flag must be parsed while the object
  // is alive.
  return cli::StringFlag{.Name = "v, value", .Usage = usage, .Destination = &value};
}

}  // namespace quarn::domainsettings
