#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/translate.hpp"

// The translated vocabulary of the plug-in: argument descriptions, table
// labels, JSON field descriptions and display maps. They are built in one
// step, after the locale is chosen, from the translate function (BuildTables),
// and read through Translated() for the rest of the run.
namespace quarn::constant {

struct Tables {
  // Punctuation the builders join with.
  std::string SYMBOL_COMMA;   // T(", ")
  std::string SYMBOL_COLON;   // T(": ")
  std::string SYMBOL_PERIOD;  // T(".")

  // Descriptions of positional arguments; the mode and dimension ones end
  // with their valid values.
  std::string ARGS_USAGE_DOMAIN;
  std::string ARGS_USAGE_DOMAIN_NAME;
  std::string ARGS_USAGE_GLB;
  std::string ARGS_USAGE_GLB_MON;
  std::string ARGS_USAGE_GLB_POOL;
  std::string ARGS_USAGE_FIREWALL_RULE;
  std::string ARGS_USAGE_DNS_RECORD;
  std::string ARGS_USAGE_PAGE_RULE;
  std::string ARGS_USAGE_CERT;
  std::string ARGS_USAGE_WAF_PACKAGE_ID;
  std::string ARGS_USAGE_WAF_GROUP_ID;
  std::string ARGS_USAGE_WAF_RULE_ID;
  std::string ARGS_USAGE_WAF_MODE;
  std::string ARGS_USAGE_OWASP_PACKAGE_ID;
  std::string ARGS_USAGE_WAF_GROUP_MODE;
  std::string ARGS_USAGE_WAF_RULE_MODE;
  std::string ARGS_USAGE_DIMENSION;
  std::string ARGS_USAGE_RATELIMIT_RULE;

  /// " (enterprise plan only)", appended directly to an option's description.
  std::string ENTERPRISE_ONLY_TAG;
  std::string F_PAGE_USAGE;
  /// The heading of the argument section of command help.
  std::string ARGUMENTS;

  // Table labels: column headers, row labels and group headings. Some texts
  // are held under two names; both are in use.
  std::string ID;
  std::string NAME;
  std::string PORT;
  std::string CREATED_ON;
  std::string MODIFIED_ON;
  std::string URLS;
  std::string DESCRIPTION;
  std::string PROXIED;
  std::string TTL;
  std::string HOSTS;
  std::string CERTIFICATES;
  std::string UNIVERSAL;
  std::string FALLBACK_POOL;
  std::string DEFAULT_POOL;
  std::string REGION_POOLS;
  std::string SESSION_AFFINITY;
  std::string ENABLED;
  std::string MINIMUN_ORIGINS;
  std::string MONITOR;
  std::string HEALTHY_STATUS;
  std::string ORIGINS;
  std::string ADDRESS;
  std::string WEIGHT;
  std::string NOTIFICATION_EMAIL;
  std::string CHECK_REGIONS;
  std::string TYPE;
  std::string METHOD;
  std::string PATH;
  std::string HEADER;
  std::string TIMEOUT;
  std::string RETRIES;
  std::string INTERVAL;
  std::string EXPECTED_BODY;
  std::string EXPECTED_CODE;
  std::string AVAILABLE_POOLS;
  std::string ORIGINAL_REGISTRAR;
  std::string ORIGIN_DNS_HOST;
  std::string STATUS;
  std::string PAUSED;
  std::string ORIGINAL_NAME_SERVER;
  std::string NAME_SERVER;
  std::string CONTENT;
  std::string DOMAIN_ID;
  std::string DOMAIN_NAME;
  std::string NA;
  std::string PRIORITY;
  std::string DATA;
  std::string LOCATION;
  std::string STATE;
  std::string SERVICE_NAME;
  std::string BROWSER_EXPIRATION;
  std::string CACHE_LEVEL;
  std::string DEVELOPMENT_MODE;
  std::string SERVE_STALE_CONTENT;
  std::string QUERY_STRING_SORT;
  std::string Hosts;
  std::string PrimaryCert;
  std::string Issuer;
  std::string UPLOAD_ON;
  std::string EXPIRE_ON;
  std::string Signature;
  std::string BundleMethod;
  std::string SERVICE_MODE;
  std::string SERVICE_DETAILS;
  std::string ServicePlan;
  std::string Security;
  std::string Waf;
  std::string DedicatedCerts;
  std::string CUSTOMCERTS;
  std::string Performance;
  std::string PAGERULES;
  std::string Reliability;
  std::string DNSRecords;
  std::string DnsSecurity;
  std::string LOADBALANCERS;
  std::string FOLLOWREDIRECTS;
  std::string ALLOWINSECURE;
  std::string NOTES;
  std::string MODE;
  std::string CONFIGURATION;
  std::string TARGET;
  std::string VALUE;
  std::string SCOPE;
  std::string EDITABLE;
  std::string MATCH;
  std::string REQUEST;
  std::string METHODS;
  std::string SCHEMES;
  std::string URL;
  std::string RESPONSE;
  std::string HEADERS;
  std::string BYPASS;
  std::string THRESHOLD;
  std::string PERIOD;
  std::string ACTION;
  std::string CONTENT_TYPE;
  std::string BODY;
  std::string DETECTION_MODE;
  std::string SENSITIVITY;
  std::string ACTION_MODE;
  std::string RULES_COUNT;
  std::string MODIFIED_RULES_COUNT;
  std::string ALLOWED_MODE;
  std::string GROUP_ID;
  std::string GROUP_NAME;
  std::string CODE;
  std::string MESSAGE;
  std::string SINCE;
  std::string UNTIL;
  std::string RULE_ID;
  std::string ALL;
  std::string ALLOW;
  std::string ERROR;
  std::string BAN;
  std::string SIMULATE;
  std::string HOSTNAMES;
  std::string EXPIRES_ON;
  std::string CERTIFICATE;
  std::string CSR;
  std::string PRIVATE_KEY;
  std::string SMART_ROUTING;
  std::string TIERED_CACHING;
  std::string SCRIPT;
  std::string PATTERN;
  std::string SIZE;
  std::string ETAG;
  std::string DATE;
  std::string ORIGIN_HEALTH;
  std::string AFFECTED_ORIGIN;
  std::string EVENT_DESCRIPTION;
  std::string POOL_HEALTH;
  std::string POOL_NAME;
  std::string TIME;
  std::string DATACENTER;
  std::string URI;
  std::string IPAddress;
  std::string PROTOCOL;
  std::string COUNTRY;
  std::string FIREWALLTYPE;
  std::string ACTIONTAKEN;
  std::string USERAGENT;
  std::string HOST;
  std::string TRIGGERED_RULE_ID;
  std::string EVENT_ID;
  std::string EDGE_PORT;
  std::string ORIGIN;
  std::string PROXY_PROTOCOL;
  std::string IP_FIREWALL;
  std::string TLS_MODE;

  // Descriptions of JSON input fields (firewall rules, proxied records).
  std::string DESC_PROXIED;
  std::string DESC_PROXIED_UPDATE_ONLY;
  std::string DESC_DESCRIPTION;
  std::string DESC_NOTES;
  std::string DESC_MODE;
  std::string DESC_CONFIGURATION;
  std::string DESC_TARGET;
  std::string DESC_VALUE;
  std::string DESC_PAUSE;
  std::string DESC_VALUE_IP;
  std::string DESC_VALUE_IP_RANGE;
  std::string DESC_VALUE_ASN;
  std::string DESC_VALUE_COUNTRY;
  std::string DESC_UA_VALUE;
  std::vector<std::string> DESC_CONFIGURATIONS;  // two lines
  std::vector<std::string> DESC_LD_URLS;         // four lines
  std::vector<std::string> DESC_LD_VALUE;        // one line

  // Display maps: the service's value -> the text shown. A value missing
  // from a map is for the caller to show.
  std::map<std::string, std::string> DOMAIN_STATUS_MAP;
  std::map<std::string, std::string> DnsSecurityStatusMap;
  std::map<std::string, std::string> DISPLAY_SWITCH_MAP;
  std::map<std::string, std::string> DISPLAY_TLS_SETTINGS_MAP;
  std::map<std::string, std::string> DISPLAY_TLS_MODE_VALUE_MAP;
  std::map<std::string, std::string> DISPLAY_TLS_1_3_VALUE_MAP;
  std::map<std::string, std::string> CACHE_LEVEL_MAP;
  /// Browser-cache expiration in seconds -> its label; 14 entries.
  std::map<std::int64_t, std::string> BROWSER_EXP_MAP;
  /// The TLS 1.3 input words: the keys of DISPLAY_TLS_1_3_VALUE_MAP.
  std::vector<std::string> TLS_1_3_INPUTS;

  /// Firewall rule type -> the lines that describe it in help.
  std::map<std::string, std::vector<std::string>> SUPPORTED_FIREWALL_TYPES;
};

/// Every entry of Tables through `t`; a test can build them for any locale.
Tables BuildTables(const support::TranslateFunc& t);

/// Makes `tables` the ones Translated() returns. Start-up calls it once, after
/// the plug-in's locale is chosen; references from earlier calls stay valid.
void SetTables(Tables tables);

/// The tables of the run. When start-up has not set them (unit tests), they
/// are built on first use from the plug-in's current translate function.
const Tables& Translated();

/// Start-up step: SetTables(BuildTables(the plug-in's translate function)).
void Setup();

}  // namespace quarn::constant
