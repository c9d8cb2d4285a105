/*
 * Defines the setting names of the domain-settings commands in four groups, with "all" among the
 * group names, and a map from each of the four groups to its names. Register builds the command
 * tables with SetupTables and then appends the two commands to command::Commands. The four lists
 * are defined before the map, and objects in one file are initialized in the order they are
 * defined, so the map copies lists that are already filled.
 */
#include "plugin/commands/domainsettings/domainsettings.hpp"
#include "support/early_init.hpp"

namespace quarn::domainsettings {

// "all" has no key in DOMAIN_SETTINGS_GROUPS_MAP, so looking it up there finds nothing.
QUARN_EARLY_INIT const std::vector<std::string> DOMAIN_SETTINGS_GROUPS = {"all", "domain", "reliability",
                                                                          "performance", "security"};
QUARN_EARLY_INIT const std::vector<std::string> DOMAIN_SETTINGS_DOMAIN = {
    "http2",       "ip_geolocation",        "ipv6",      "origin_error_page_pass_thru",
    "pseudo_ipv4", "true_client_ip_header", "websockets"};
QUARN_EARLY_INIT const std::vector<std::string> DOMAIN_SETTINGS_RELIABILITY = {"cname_flattening"};
QUARN_EARLY_INIT const std::vector<std::string> DOMAIN_SETTINGS_PERFORMANCE = {"hotlink_protection",
                                                                               "image_load_optimization",
                                                                               "image_size_optimization",
                                                                               "max_upload",
                                                                               "minify",
                                                                               "mobile_redirect",
                                                                               "prefetch_preload",
                                                                               "response_buffering",
                                                                               "script_load_optimization"};
QUARN_EARLY_INIT const std::vector<std::string> DOMAIN_SETTINGS_SECURITY = {"always_use_https",
                                                                            "automatic_https_rewrites",
                                                                            "browser_check",
                                                                            "challenge_ttl",
                                                                            "min_tls_version",
                                                                            "opportunistic_encryption",
                                                                            "security_header",
                                                                            "server_side_exclude",
                                                                            "sha1_support",
                                                                            "tls_client_auth",
                                                                            "waf"};
// The values are copies of the four lists taken when the map is initialized, so editing a list's
// definition changes both, but nothing links them afterwards.
QUARN_EARLY_INIT const std::map<std::string, std::vector<std::string>> DOMAIN_SETTINGS_GROUPS_MAP = {
    {"domain", DOMAIN_SETTINGS_DOMAIN},
    {"reliability", DOMAIN_SETTINGS_RELIABILITY},
    {"performance", DOMAIN_SETTINGS_PERFORMANCE},
    {"security", DOMAIN_SETTINGS_SECURITY},
};

// Each call appends both commands again, so calling Register twice registers duplicates.
void Register() {
  SetupTables();
  command::Commands.push_back(std::make_unique<domainSettings>());
  command::Commands.push_back(std::make_unique<domainSettingsUpdate>());
}

}  // namespace quarn::domainsettings
