#pragma once

#include <map>
#include <string>
#include <vector>

#include "plugin/utils/utils.hpp"

// The fixed lists of values that options and JSON fields accept, the maps from
// input words to the service's values, and the JSON samples of the firewall
// help. None of it is translated; the display maps, whose values are
// translated, are in tables.hpp.
namespace quarn::constant {

inline const std::vector<std::string> BOOL_INPUTS = {"true", "false"};
inline const std::vector<std::string> SWITCH_INPUTS = {"on", "off"};
inline const utils::Values SWITCH_OPTIONS_CHOICES = {"on", "off"};
inline const std::vector<std::string> TLS_MIN_TLS_VERSION_INPUTS = {"1.0", "1.1", "1.2", "1.3"};

inline const utils::Values ACCESS_MODES = {"block", "challenge", "whitelist", "js_challenge"};
inline const std::vector<std::string> ACCESS_TARGETS = {"ip", "ip_range", "asn", "country"};
inline const utils::Values UA_MODES = {"block", "challenge", "js_challenge"};
inline const std::vector<std::string> UA_TARGETS = {"ua"};
inline const std::vector<std::string> LD_TARGET = {"ip", "ip_range"};

inline const std::map<std::string, bool> BOOL_MAP = {{"true", true}, {"false", false}};

/// TLS mode input word -> the service's mode.
inline const std::map<std::string, std::string> TLS_MODE_INPUTS_MAP = {
    {"off", "off"},
    {"client-to-edge", "flexible"},
    {"end-to-end-flexible", "full"},
    {"end-to-end-ca-signed", "strict"},
    {"https-only-origin-pull", "origin_pull"},
};
inline const std::vector<std::string> TLS_MODE_INPUTS = utils::GetKeys(TLS_MODE_INPUTS_MAP);

/// Certificate bundle-method input word -> the service's value.
inline const std::map<std::string, std::string> CertBundleMethodMap = {
    {"compatible", "ubiquitous"},
    {"modern", "optimal"},
    {"user-defined", "force"},
};

// JSON samples of the firewall help; each begins and ends with a line break so
// the help shows a blank indented line above and below it.
inline const std::string ACCESS_CREATE_JSON = R"(
{
    "mode": "block",
    "notes": "This rule is added because of event X that occurred on date xyz",
    "configuration": {
        "target": "ip",
        "value": "127.0.0.1"
    }
}
)";

inline const std::string ACCESS_UPDATE_JSON = R"(
{
    "mode": "challenge",
    "notes": "This rule is added because of event X that occurred on date xyz"
}
)";

inline const std::string UA_CREATE_JSON = R"(
{
    "mode": "block",
    "configuration": {
        "target": "ua",
        "value": "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36"
    }
}
)";
inline const std::string UA_UPDATE_JSON = UA_CREATE_JSON;

inline const std::string LD_CREATE_JSON = R"(
{
    "urls": [
        "api.example.com/some/endpoint*"
    ],
    "configurations": [
        {
            "target": "ip",
            "value": "127.0.0.1"
        },
        {
            "target": "ip_range",
            "value": "2.2.2.0/24"
        }
    ]
}
)";
inline const std::string LD_UPDATE_JSON = LD_CREATE_JSON;

}  // namespace quarn::constant
