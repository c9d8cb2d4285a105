/*
 * Defines the untranslated choice lists, input maps and JSON help samples declared in choices.hpp,
 * each marked QUARN_EARLY_INIT. Some values are built from others in this file: TLS_MODE_INPUTS
 * from TLS_MODE_INPUTS_MAP, and the UA and lockdown update samples from their create samples.
 * Within one file, variables are initialized in definition order. Each derived value must
 * therefore stay below the value it reads. Moved above it, it would read an object that has not
 * yet been constructed.
 */
#include "plugin/constant/choices.hpp"

#include "support/early_init.hpp"

namespace quarn::constant {

QUARN_EARLY_INIT const std::vector<std::string> BOOL_INPUTS = {"true", "false"};
QUARN_EARLY_INIT const std::vector<std::string> SWITCH_INPUTS = {"on", "off"};
// The same two words as SWITCH_INPUTS, held in the utils::Values type instead of a string vector.
QUARN_EARLY_INIT const utils::Values SWITCH_OPTIONS_CHOICES = {"on", "off"};
QUARN_EARLY_INIT const std::vector<std::string> TLS_MIN_TLS_VERSION_INPUTS = {"1.0", "1.1", "1.2", "1.3"};
QUARN_EARLY_INIT const utils::Values ACCESS_MODES = {"block", "challenge", "whitelist", "js_challenge"};
QUARN_EARLY_INIT const std::vector<std::string> ACCESS_TARGETS = {"ip", "ip_range", "asn", "country"};
QUARN_EARLY_INIT const utils::Values UA_MODES = {"block", "challenge", "js_challenge"};
QUARN_EARLY_INIT const std::vector<std::string> UA_TARGETS = {"ua"};
// These are the two targets that LD_CREATE_JSON's configurations use.
QUARN_EARLY_INIT const std::vector<std::string> LD_TARGET = {"ip", "ip_range"};
// Its keys are exactly the words of BOOL_INPUTS; a word outside them has no entry.
QUARN_EARLY_INIT const std::map<std::string, bool> BOOL_MAP = {{"true", true}, {"false", false}};
// Keys are what the user types; values are what the service is sent. For example,
// "end-to-end-ca-signed" becomes "strict". tables.cpp maps these values back to display text.
QUARN_EARLY_INIT const std::map<std::string, std::string> TLS_MODE_INPUTS_MAP = {
    {"off", "off"},
    {"client-to-edge", "flexible"},
    {"end-to-end-flexible", "full"},
    {"end-to-end-ca-signed", "strict"},
    {"https-only-origin-pull", "origin_pull"},
};
// Read from the map so the accepted words cannot drift from the translations they go through.
QUARN_EARLY_INIT const std::vector<std::string> TLS_MODE_INPUTS = utils::GetKeys(TLS_MODE_INPUTS_MAP);
// The same direction as TLS_MODE_INPUTS_MAP: the user's word on the left, the service's value on
// the right. For example, "modern" is sent as "optimal".
QUARN_EARLY_INIT const std::map<std::string, std::string> CertBundleMethodMap = {
    {"compatible", "ubiquitous"},
    {"modern", "optimal"},
    {"user-defined", "force"},
};
QUARN_EARLY_INIT const std::string ACCESS_CREATE_JSON = R"(
{
    "mode": "block",
    "notes": "This rule is added because of event X that occurred on date xyz",
    "configuration": {
        "target": "ip",
        "value": "127.0.0.1"
    }
}
)";
QUARN_EARLY_INIT const std::string ACCESS_UPDATE_JSON = R"(
{
    "mode": "challenge",
    "notes": "This rule is added because of event X that occurred on date xyz"
}
)";
QUARN_EARLY_INIT const std::string UA_CREATE_JSON = R"(
{
    "mode": "block",
    "configuration": {
        "target": "ua",
        "value": "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36"
    }
}
)";
// The update sample is the create sample, copied at initialization.
QUARN_EARLY_INIT const std::string UA_UPDATE_JSON = UA_CREATE_JSON;
QUARN_EARLY_INIT const std::string LD_CREATE_JSON = R"(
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
// As with UA, the lockdown update sample is the same text as the create sample.
QUARN_EARLY_INIT const std::string LD_UPDATE_JSON = LD_CREATE_JSON;

}  // namespace quarn::constant
