/*
 * Builds the translated vocabulary from a translate function and keeps the run's copy. BuildTables
 * reads only its argument t and the fixed names, so a test can call it for any locale. SetTables
 * and Setup install a result in a holder shared by this file, and Translated reads it back. When
 * nothing has been installed, the first read builds the tables from i18n::CurrentT() instead.
 * Setup reads the current translate function at the moment it is called, so it belongs after the
 * locale is chosen.
 */
#include "plugin/constant/tables.hpp"

#include "plugin/constant/builders.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/utils/utils.hpp"
#include "support/startup_value.hpp"

namespace quarn::constant {
namespace {

// A function-local static is made on the first call, from SetTables or Translated, whichever comes
// first. This avoids depending on the order in which files are initialized. The lambda is the
// first-use build the header describes; it calls CurrentT() rather than capturing a translate
// function when the holder is made.
support::StartupValue<Tables>& State() {
  static support::StartupValue<Tables> state([] { return BuildTables(i18n::CurrentT()); });
  return state;
}

}  // namespace

Tables BuildTables(const support::TranslateFunc& t) {
  // Every id is the English text itself, given with an empty argument set. The catalog keys must
  // match these ids character for character, punctuation included.
  auto T = [&t](std::string_view id) { return t(id, {}); };
  Tables c;
  // The punctuation first: the argument descriptions with valid values use it.
  c.SYMBOL_COMMA = T(", ");
  c.SYMBOL_COLON = T(": ");
  c.SYMBOL_PERIOD = T(".");

  c.ARGS_USAGE_DOMAIN = T("DNS_DOMAIN_ID is the id of DNS domain.");
  c.ARGS_USAGE_DOMAIN_NAME = T("DNS_DOMAIN_NAME is the FQDN of DNS domain.");
  c.ARGS_USAGE_GLB = T("GLB_ID is the id of global load balancer.");
  c.ARGS_USAGE_GLB_MON = T("GLB_MON_ID is the id of global load balancer monitor.");
  c.ARGS_USAGE_GLB_POOL = T("GLB_POOL_ID is the id of global load balancer pool.");
  c.ARGS_USAGE_FIREWALL_RULE = T("FIREWALL_RULE_ID is the id of firewall rule.");
  c.ARGS_USAGE_DNS_RECORD = T("DNS_RECORD_ID is the id of DNS record.");
  c.ARGS_USAGE_PAGE_RULE = T("PAGE_RULE_ID is the id of page rule.");
  c.ARGS_USAGE_CERT = T("CERT_ID is the id of didicated or custom certificate.");
  c.ARGS_USAGE_WAF_PACKAGE_ID = T("WAF_PACKAGE_ID is the id of WAF package.");
  c.ARGS_USAGE_WAF_GROUP_ID = T("WAF_GROUP_ID is the id of WAF group.");
  c.ARGS_USAGE_WAF_RULE_ID = T("WAF_RULE_ID is the id of WAF rule.");
  // t is passed explicitly so the "Valid values" part uses the same locale as this build, not
  // whatever translate function is current. In English this gives: WAF_MODE is the mode of WAF
  // setting. Valid values: "waf-enable", "waf-disable".
  c.ARGS_USAGE_WAF_MODE =
      ValidValuesString(t, T("WAF_MODE is the mode of WAF setting."), {"waf-enable", "waf-disable"});
  c.ARGS_USAGE_OWASP_PACKAGE_ID = T("OWASP_PACKAGE_ID is the package id of OWASP.");
  c.ARGS_USAGE_WAF_GROUP_MODE =
      ValidValuesString(t, T("WAF_GROUP_MODE is the mode of WAF group."), {"on", "off"});
  // The valid values themselves are the service's words and are not translated; only the quotes
  // and separators around them are.
  c.ARGS_USAGE_WAF_RULE_MODE =
      ValidValuesString(t, T("WAF_RULE_MODE is the mode of WAF rule."),
                        {"on", "off", "default", "disable", "simulate", "block", "challenge"});
  c.ARGS_USAGE_DIMENSION = ValidValuesString(t, T("DIMENSION is queried dimension."),
                                             {"queries-by-response-code", "queries-by-type"});
  c.ARGS_USAGE_RATELIMIT_RULE = T("RATELIMIT_RULE_ID is the id of rate limiting rule.");

  // Each bracket is translated on its own, so a locale can use its own brackets. The leading SPACE
  // is not translated. In English the result is " (enterprise plan only)".
  c.ENTERPRISE_ONLY_TAG = SPACE + T("(") + T("enterprise plan only") + T(")");
  c.F_PAGE_USAGE = T("Page number of paginated results.");
  c.ARGUMENTS = T("ARGUMENTS");

  // Table labels: each is a single id with no arguments. Order does not matter among them, unlike
  // the derived entries further down.
  c.ID = T("ID");
  c.NAME = T("Name");
  c.PORT = T("Port");
  c.CREATED_ON = T("Created On");
  c.MODIFIED_ON = T("Modified On");
  c.URLS = T("URLs");
  c.DESCRIPTION = T("Description");
  c.PROXIED = T("Proxied");
  c.TTL = T("TTL");
  c.HOSTS = T("Hosts");
  c.CERTIFICATES = T("Certificates");
  c.UNIVERSAL = T("universal");
  c.FALLBACK_POOL = T("Fallback Pool");
  c.DEFAULT_POOL = T("Default Pools");
  c.REGION_POOLS = T("Region Pools");
  c.SESSION_AFFINITY = T("Session Affinity");
  c.ENABLED = T("Enabled");
  c.MINIMUN_ORIGINS = T("Minimum Origins");
  c.MONITOR = T("Monitor");
  c.HEALTHY_STATUS = T("Healthy Status");
  c.ORIGINS = T("Origins");
  c.ADDRESS = T("Address");
  c.WEIGHT = T("Weight");
  c.NOTIFICATION_EMAIL = T("Notification Email");
  c.CHECK_REGIONS = T("Check Regions");
  c.TYPE = T("Type");
  c.METHOD = T("Method");
  c.PATH = T("Path");
  c.HEADER = T("Header");
  c.TIMEOUT = T("Timeout");
  c.RETRIES = T("Retries");
  c.INTERVAL = T("Interval");
  c.EXPECTED_BODY = T("Expected Body");
  c.EXPECTED_CODE = T("Expected Codes");
  c.AVAILABLE_POOLS = T("Available Pools");
  c.ORIGINAL_REGISTRAR = T("Original Registrar");
  c.ORIGIN_DNS_HOST = T("Origin DNS Host");
  c.STATUS = T("Status");
  c.PAUSED = T("Paused");
  c.ORIGINAL_NAME_SERVER = T("Original Name Server");
  c.NAME_SERVER = T("Name Servers");
  c.CONTENT = T("Content");
  c.DOMAIN_ID = T("Domain ID");
  c.DOMAIN_NAME = T("Domain Name");
  c.NA = T("N/A");
  c.PRIORITY = T("Priority");
  c.DATA = T("Data");
  c.LOCATION = T("Location");
  c.STATE = T("State");
  c.SERVICE_NAME = T("Service Name");
  c.BROWSER_EXPIRATION = T("Browser Expiration");
  c.CACHE_LEVEL = T("Caching Level");
  c.DEVELOPMENT_MODE = T("Development Mode");
  c.SERVE_STALE_CONTENT = T("Serve Stale Content");
  c.QUERY_STRING_SORT = T("Query String Sort");
  // The same id as HOSTS; both fields receive the same text.
  c.Hosts = T("Hosts");
  c.PrimaryCert = T("Primary certificate");
  c.Issuer = T("Issuer");
  c.UPLOAD_ON = T("Uploaded On");
  c.EXPIRE_ON = T("Expires On");
  c.Signature = T("Signature");
  c.BundleMethod = T("Bundle method");
  c.SERVICE_MODE = T("Service Mode");
  c.SERVICE_DETAILS = T("Service Details");
  c.ServicePlan = T("Service Plan");
  c.Security = T("Security");
  c.Waf = T("Web Application Firewall");
  c.DedicatedCerts = T("Dedicated Certificates");
  c.CUSTOMCERTS = T("Custom Certificates");
  c.Performance = T("Performance");
  c.PAGERULES = T("Page Rules");
  c.Reliability = T("Reliability");
  c.DNSRecords = T("DNS Records");
  c.DnsSecurity = T("DNS Security");
  c.LOADBALANCERS = T("Load Balancers");
  c.FOLLOWREDIRECTS = T("Follow Redirects");
  c.ALLOWINSECURE = T("Allow Insecure");
  c.NOTES = T("Notes");
  c.MODE = T("Mode");
  c.CONFIGURATION = T("Configuration");
  c.TARGET = T("Target");
  c.VALUE = T("Value");
  c.SCOPE = T("Scope");
  c.EDITABLE = T("Editable");
  c.MATCH = T("Match");
  c.REQUEST = T("Request");
  c.METHODS = T("Methods");
  c.SCHEMES = T("Schemes");
  c.URL = T("URL");
  c.RESPONSE = T("Response");
  c.HEADERS = T("Headers");
  c.BYPASS = T("Bypass");
  c.THRESHOLD = T("Threshold");
  c.PERIOD = T("Period");
  c.ACTION = T("Action");
  c.CONTENT_TYPE = T("Content_type");
  c.BODY = T("Body");
  c.DETECTION_MODE = T("Detection Mode");
  c.SENSITIVITY = T("Sensitivity");
  c.ACTION_MODE = T("Action Mode");
  c.RULES_COUNT = T("Number of rules");
  c.MODIFIED_RULES_COUNT = T("Number of modified rules");
  c.ALLOWED_MODE = T("Allowed Mode");
  c.GROUP_ID = T("Group ID");
  c.GROUP_NAME = T("Group Name");
  c.CODE = T("Code");
  c.MESSAGE = T("Message");
  c.SINCE = T("Since");
  c.UNTIL = T("Until");
  c.RULE_ID = T("Rule ID");
  c.ALL = T("All");
  c.ALLOW = T("Allow");
  c.ERROR = T("Error");
  c.BAN = T("Ban");
  c.SIMULATE = T("Simulate");
  c.HOSTNAMES = T("Host Names");
  // The same id as EXPIRE_ON, held under a second name.
  c.EXPIRES_ON = T("Expires On");
  c.CERTIFICATE = T("Certificate");
  c.CSR = T("CSR");
  c.PRIVATE_KEY = T("Private Key");
  c.SMART_ROUTING = T("Smart Routing");
  c.TIERED_CACHING = T("Tiered Caching");
  c.SCRIPT = T("Script");
  c.PATTERN = T("Pattern");
  c.SIZE = T("Size");
  c.ETAG = T("Etag");
  c.DATE = T("Date");
  c.ORIGIN_HEALTH = T("Origin Health");
  c.AFFECTED_ORIGIN = T("Affected Origin");
  c.EVENT_DESCRIPTION = T("Event Description");
  c.POOL_HEALTH = T("Pool Health");
  c.POOL_NAME = T("Pool Name");
  c.TIME = T("Time");
  c.DATACENTER = T("Data Center");
  c.URI = T("URI");
  c.IPAddress = T("IP Address");
  c.PROTOCOL = T("Protocol");
  c.COUNTRY = T("Country");
  c.FIREWALLTYPE = T("Firewall Type");
  c.ACTIONTAKEN = T("Action Taken");
  c.USERAGENT = T("User Agent");
  c.HOST = T("Host");
  c.TRIGGERED_RULE_ID = T("Triggered Rule");
  c.EVENT_ID = T("Event ID");
  c.EDGE_PORT = T("Edge Port");
  c.ORIGIN = T("Origin");
  c.PROXY_PROTOCOL = T("Proxy Protocol");
  c.IP_FIREWALL = T("IP Firewall");
  c.TLS_MODE = T("TLS Mode");

  c.DESC_PROXIED = T(
      "Control whether or not traffic should flow through the security and performance functions on Quarn.");
  // Built from the already translated DESC_PROXIED, so it must stay below that line. The joining
  // space is not translated.
  c.DESC_PROXIED_UPDATE_ONLY = c.DESC_PROXIED + " " + T("Can be used for update only.");
  c.DESC_DESCRIPTION = T("Some useful information about this rule to help identify the purpose of it.");
  // A copy of DESC_DESCRIPTION, so it must stay below that line; both read the same in every
  // locale.
  c.DESC_NOTES = c.DESC_DESCRIPTION;
  c.DESC_MODE = T("The type of action to perform.");
  c.DESC_CONFIGURATION = T("Target/Value pair to use for this rule.");
  c.DESC_TARGET = T("The request property to target.");
  c.DESC_VALUE = T("The value for the selected target.");
  c.DESC_PAUSE = T("Whether this rule is currently disabled.");
  c.DESC_VALUE_IP = T("For ip the value is a valid ip address.");
  c.DESC_VALUE_IP_RANGE = T("For ip_range the value specifies ip range limited to /16 and /24.");
  c.DESC_VALUE_ASN = T("For asn the value is an AS number.");
  c.DESC_VALUE_COUNTRY = T("For country the value is a country code for the country.");
  c.DESC_UA_VALUE = T("The exact UserAgent string to match with this rule.");
  // Each sentence is translated as its own id and kept as its own element, so help can print them
  // on separate lines.
  c.DESC_CONFIGURATIONS = {
      T("List of IP addresses or CIDR ranges to use for this rule."),
      T("This can include any number of ip or ip_range configurations that can access the provided URLs."),
  };
  c.DESC_LD_URLS = {
      T("URLs to be included in this rule definition."),
      T("Wildcards are permitted."),
      T("The URL pattern entered here will be escaped before use."),
      T("This limits the URL to just simple wildcard patterns."),
  };
  c.DESC_LD_VALUE = {
      T("IP addresses or CIDR. If target is \"ip\", then value should be an IP addresses, otherwise CIDR.")};

  // Display maps: the keys are the service's words and stay untranslated; only the shown text goes
  // through T.
  c.DOMAIN_STATUS_MAP = {{"active", T("Active")}, {"pending", T("Pending")}};
  c.DnsSecurityStatusMap = {
      {"pending", T("Pending")}, {"disabled", T("Disabled")}, {"enabled", T("Enabled")}};
  c.DISPLAY_SWITCH_MAP = {{"on", T("On")}, {"off", T("Off")}};
  c.DISPLAY_TLS_SETTINGS_MAP = {
      {"ssl", T("TLS Mode")},
      {"universal", T("Universal SSL")},
      {"tls_1_2_only", T("TLS 1.2 only")},
      {"tls_1_3", T("TLS 1.3")},
      {"min_tls_version", T("Minimum TLS Version")},
  };
  // The keys are the values of TLS_MODE_INPUTS_MAP in choices.cpp. For example, the input
  // "client-to-edge" is sent as "flexible" and shown with the "Client-to-edge" label.
  c.DISPLAY_TLS_MODE_VALUE_MAP = {
      {"off", T("Off(not recommended)")},           {"flexible", T("Client-to-edge")},
      {"full", T("End-to-end flexible")},           {"strict", T("End-to-end CA signed")},
      {"origin_pull", T("HTTPS only origin pull")},
  };
  c.DISPLAY_TLS_1_3_VALUE_MAP = {{"on", T("On")}, {"off", T("Off")}, {"zrt", T("Enabled+0RTT")}};
  c.CACHE_LEVEL_MAP = {
      {"basic", T("No query string")},
      {"simplified", T("Query string independent")},
      {"aggressive", T("Query string dependent")},
  };
  // Keys are seconds and are looked up exactly. For example, 1800 = 30 × 60, 86400 = 24 × 3600,
  // 2678400 = 31 days, 16070400 = 186 days and 31536000 = 365 days. 0 means the existing header is
  // kept.
  c.BROWSER_EXP_MAP = {
      {0, T("respect existing header")},
      {1800, T("30 minutes")},
      {3600, T("1 hour")},
      {7200, T("2 hours")},
      {14400, T("4 hours")},
      {28800, T("8 hours")},
      {57600, T("16 hours")},
      {86400, T("1 day")},
      {259200, T("3 days")},
      {691200, T("8 days")},
      {1382400, T("16 days")},
      {2678400, T("1 month")},
      {16070400, T("6 months")},
      {31536000, T("1 year")},
  };
  // Reads the map filled just above, so it must stay below it. The keys are untranslated, so the
  // accepted words are the same in every locale.
  c.TLS_1_3_INPUTS = utils::GetKeys(c.DISPLAY_TLS_1_3_VALUE_MAP);

  // Keyed by the untranslated rule types from names.cpp; each describing sentence is translated
  // separately.
  c.SUPPORTED_FIREWALL_TYPES = {
      {FW_ACCESS_RULES,
       {T("Access Rules are a way to allow, challenge, or block requests to your website."),
        T("You can apply access rules to one domain only or all domains in the same service instance.")}},
      {FW_UA_RULES,
       {T("Perform access control when matching the exact UserAgent reported by the client"),
        T("The access control mechanisms can be defined within a rule to help manage traffic from particular "
          "clients."),
        T("This will enable you to customise the access to your site.")}},
      {FW_LD, {T("Lock access to URLs in this domain to only permitted addresses or address ranges.")}},
  };
  return c;
}

// The argument is taken by value and moved into the holder, so a caller that passes a temporary
// makes no extra copy.
void SetTables(Tables tables) {
  State().Set(std::move(tables));
}

// Returns a reference into the shared holder rather than a copy.
const Tables& Translated() {
  return State().Get();
}

void Setup() {
  // i18n::CurrentT() is read here, at call time, so a locale chosen after Setup would not reach
  // the tables.
  SetTables(BuildTables(i18n::CurrentT()));
}

}  // namespace quarn::constant
