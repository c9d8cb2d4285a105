/*
 * Defines the untranslated names, usage fragments and indentation prefixes declared in names.hpp.
 * Several values are built from earlier ones here: the typed flags, the combined usage fragments
 * and the nested prefixes. They depend on in-file definition order, since a value moved above one
 * it reads would read an unconstructed string. Round brackets in a usage fragment mark a required
 * group and square brackets an optional one, as the two domain fragments show.
 */
#include "plugin/constant/names.hpp"

#include "support/early_init.hpp"

namespace quarn::constant {

QUARN_EARLY_INIT const std::string QUARN_NAMESPACE = "quarn";
QUARN_EARLY_INIT const std::string ARGS_DOMAIN = "DNS_DOMAIN_ID";
QUARN_EARLY_INIT const std::string ARGS_DOMAIN_NAME = "DNS_DOMAIN_NAME";
QUARN_EARLY_INIT const std::string ARGS_DNS_RECORD = "DNS_RECORD_ID";
QUARN_EARLY_INIT const std::string ARGS_FIREWALL_RULE = "FIREWALL_RULE_ID";
QUARN_EARLY_INIT const std::string ARGS_GLB = "GLB_ID";
QUARN_EARLY_INIT const std::string ARGS_GLB_MON = "GLB_MON_ID";
QUARN_EARLY_INIT const std::string ARGS_GLB_POOL = "GLB_POOL_ID";
QUARN_EARLY_INIT const std::string ARGS_PAGE_RULE = "PAGE_RULE_ID";
QUARN_EARLY_INIT const std::string ARGS_RATELIMIT_RULE = "RATELIMIT_RULE_ID";
QUARN_EARLY_INIT const std::string ARGS_WAF_PACKAGE_ID = "WAF_PACKAGE_ID";
QUARN_EARLY_INIT const std::string ARGS_WAF_GROUP_ID = "WAF_GROUP_ID";
QUARN_EARLY_INIT const std::string ARGS_WAF_GROUP_MODE = "WAF_GROUP_MODE";
QUARN_EARLY_INIT const std::string ARGS_WAF_MODE = "WAF_MODE";
QUARN_EARLY_INIT const std::string ARGS_WAF_RULE_ID = "WAF_RULE_ID";
QUARN_EARLY_INIT const std::string ARGS_WAF_RULE_MODE = "WAF_RULE_MODE";
QUARN_EARLY_INIT const std::string ARGS_OWASP_PACKAGE_ID = "OWASP_PACKAGE_ID";
QUARN_EARLY_INIT const std::string ARGS_DIMENSION = "DIMENSION";
QUARN_EARLY_INIT const std::string COMMAND_FIREWALL_CREATE = "firewall-create";
QUARN_EARLY_INIT const std::string COMMAND_FIREWALL_UPDATE = "firewall-update";
QUARN_EARLY_INIT const std::string COMMAND_FIREWALL_DELETE = "firewall-delete";
QUARN_EARLY_INIT const std::string COMMAND_FIREWALL_LIST = "firewalls";
QUARN_EARLY_INIT const std::string FW_ACCESS_RULES = "access-rules";
QUARN_EARLY_INIT const std::string FW_UA_RULES = "ua-rules";
QUARN_EARLY_INIT const std::string FW_LD = "lockdowns";
// The trailing space lets a rule type be appended directly, giving "-t access-rules" below.
QUARN_EARLY_INIT const std::string FLAG_TYPE = "-t ";
QUARN_EARLY_INIT const std::string FLAG_TYPE_NAME = "t, type";
// Each typed flag is FLAG_TYPE plus a rule type from just above, so both must be defined before
// these lines.
QUARN_EARLY_INIT const std::string FLAG_TYPE_FW_ACCESS = FLAG_TYPE + FW_ACCESS_RULES;
QUARN_EARLY_INIT const std::string FLAG_TYPE_FW_UA = FLAG_TYPE + FW_UA_RULES;
QUARN_EARLY_INIT const std::string FLAG_TYPE_FW_LD = FLAG_TYPE + FW_LD;
QUARN_EARLY_INIT const std::string RFC3339 = "2018-05-20T10:00:00Z";
QUARN_EARLY_INIT const std::string SPACE = " ";
QUARN_EARLY_INIT const std::string LINE_BREAK = "\n";
QUARN_EARLY_INIT const std::string SPACE4 = "    ";
QUARN_EARLY_INIT const std::string USAGE_DOMAIN = "(-d --domain DNS_DOMAIN_ID)";
// Differs from USAGE_DOMAIN only in its brackets, marking the domain as optional.
QUARN_EARLY_INIT const std::string USAGE_DOMAIN_OPTIONAL = "[-d --domain DNS_DOMAIN_ID]";
QUARN_EARLY_INIT const std::string USAGE_INSTANCE = "[-i, --instance INSTANCE_NAME]";
QUARN_EARLY_INIT const std::string USAGE_OUTPUT = "[--output FORMAT]";
QUARN_EARLY_INIT const std::string USAGE_SINCE = "[-s, --since TIME]";
QUARN_EARLY_INIT const std::string USAGE_TYPE = "(-t, --type Type)";
QUARN_EARLY_INIT const std::string USAGE_VALUE = "(-v, --value VALUE)";
// Yields "[-i, --instance INSTANCE_NAME] [--output FORMAT]".
QUARN_EARLY_INIT const std::string USAGE_OPTIONS = USAGE_INSTANCE + " " + USAGE_OUTPUT;
QUARN_EARLY_INIT const std::string USAGE_JSON = "(-s, --json-str JSON_STR | -j, --json-file JSON_FILE)";
// The JSON group is spelled out again rather than taken from USAGE_JSON, so a change to USAGE_JSON
// does not reach this fragment. The result equals USAGE_JSON + " " + USAGE_OPTIONS.
QUARN_EARLY_INIT const std::string USAGE_REQUIRED_COMMON_INPUT_OPTIONS =
    "(-s, --json-str JSON_STR | -j, --json-file JSON_FILE) " + USAGE_INSTANCE + " " + USAGE_OUTPUT;
// A line break followed by 30 spaces, so the continued text starts in column 31. The other
// prefixes follow the same arithmetic with their own counts.
QUARN_EARLY_INIT const std::string FLAG_PREFIX = LINE_BREAK + std::string(30, ' ');
QUARN_EARLY_INIT const std::string TYPE_PREFIX = LINE_BREAK + std::string(27, ' ');
QUARN_EARLY_INIT const std::string JSON_DESC_PREFIX = LINE_BREAK + std::string(19, ' ');
// JSON_DESC_PREFIX plus SPACE4: a line break and 23 spaces.
QUARN_EARLY_INIT const std::string JSON_DESC_FIELDS_PREFIX = JSON_DESC_PREFIX + SPACE4;
// A line break and 27 spaces; it lands in the same column as TYPE_PREFIX but is built another way,
// so changing one does not move the other.
QUARN_EARLY_INIT const std::string JSON_DESC_SEC_LEVEL_FIELDS_PREFIX = JSON_DESC_FIELDS_PREFIX + SPACE4;

}  // namespace quarn::constant
