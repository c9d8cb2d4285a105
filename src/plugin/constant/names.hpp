#pragma once

#include <string>

// The fixed vocabulary of the plug-in: names, usage-line fragments and the
// indentation prefixes of help texts. None of it is translated; the
// translated labels and texts are in tables.hpp.
namespace quarn::constant {

inline const std::string QUARN_NAMESPACE = "quarn";

// Positional argument names.
inline const std::string ARGS_DOMAIN = "DNS_DOMAIN_ID";
inline const std::string ARGS_DOMAIN_NAME = "DNS_DOMAIN_NAME";
inline const std::string ARGS_DNS_RECORD = "DNS_RECORD_ID";
inline const std::string ARGS_FIREWALL_RULE = "FIREWALL_RULE_ID";
inline const std::string ARGS_GLB = "GLB_ID";
inline const std::string ARGS_GLB_MON = "GLB_MON_ID";
inline const std::string ARGS_GLB_POOL = "GLB_POOL_ID";
inline const std::string ARGS_PAGE_RULE = "PAGE_RULE_ID";
inline const std::string ARGS_RATELIMIT_RULE = "RATELIMIT_RULE_ID";
inline const std::string ARGS_WAF_PACKAGE_ID = "WAF_PACKAGE_ID";
inline const std::string ARGS_WAF_GROUP_ID = "WAF_GROUP_ID";
inline const std::string ARGS_WAF_GROUP_MODE = "WAF_GROUP_MODE";
inline const std::string ARGS_WAF_MODE = "WAF_MODE";
inline const std::string ARGS_WAF_RULE_ID = "WAF_RULE_ID";
inline const std::string ARGS_WAF_RULE_MODE = "WAF_RULE_MODE";
inline const std::string ARGS_OWASP_PACKAGE_ID = "OWASP_PACKAGE_ID";
inline const std::string ARGS_DIMENSION = "DIMENSION";

// Firewall commands and rule types.
inline const std::string COMMAND_FIREWALL_CREATE = "firewall-create";
inline const std::string COMMAND_FIREWALL_UPDATE = "firewall-update";
inline const std::string COMMAND_FIREWALL_DELETE = "firewall-delete";
inline const std::string COMMAND_FIREWALL_LIST = "firewalls";
inline const std::string FW_ACCESS_RULES = "access-rules";
inline const std::string FW_UA_RULES = "ua-rules";
inline const std::string FW_LD = "lockdowns";

// The variant option; the help of a typed command looks for a flag named FLAG_TYPE_NAME.
inline const std::string FLAG_TYPE = "-t ";
inline const std::string FLAG_TYPE_NAME = "t, type";
inline const std::string FLAG_TYPE_FW_ACCESS = FLAG_TYPE + FW_ACCESS_RULES;
inline const std::string FLAG_TYPE_FW_UA = FLAG_TYPE + FW_UA_RULES;
inline const std::string FLAG_TYPE_FW_LD = FLAG_TYPE + FW_LD;

/// The time format the log-pull command checks its times against.
inline const std::string RFC3339 = "2018-05-20T10:00:00Z";

inline const std::string SPACE = " ";
inline const std::string LINE_BREAK = "\n";
/// One indentation step of nested table rows and of JSON-input help.
inline const std::string SPACE4 = "    ";

// Usage-line fragments. The domain ones have no comma after "-d", unlike the others.
inline const std::string USAGE_DOMAIN = "(-d --domain DNS_DOMAIN_ID)";
inline const std::string USAGE_DOMAIN_OPTIONAL = "[-d --domain DNS_DOMAIN_ID]";
inline const std::string USAGE_INSTANCE = "[-i, --instance INSTANCE_NAME]";
inline const std::string USAGE_OUTPUT = "[--output FORMAT]";
inline const std::string USAGE_SINCE = "[-s, --since TIME]";
inline const std::string USAGE_TYPE = "(-t, --type Type)";
inline const std::string USAGE_VALUE = "(-v, --value VALUE)";
inline const std::string USAGE_OPTIONS = USAGE_INSTANCE + " " + USAGE_OUTPUT;
inline const std::string USAGE_JSON = "(-s, --json-str JSON_STR | -j, --json-file JSON_FILE)";
inline const std::string USAGE_REQUIRED_COMMON_INPUT_OPTIONS =
    "(-s, --json-str JSON_STR | -j, --json-file JSON_FILE) " + USAGE_INSTANCE + " " + USAGE_OUTPUT;

// Continuation-line prefixes of help texts, each starting a new line at a fixed column.
/// Option usage texts: column 31.
inline const std::string FLAG_PREFIX = LINE_BREAK + std::string(30, ' ');
/// The variant list of a command's type option: column 28.
inline const std::string TYPE_PREFIX = LINE_BREAK + std::string(27, ' ');
/// Paragraphs of JSON-input help: column 20.
inline const std::string JSON_DESC_PREFIX = LINE_BREAK + std::string(19, ' ');
/// Field lines of JSON-input help: column 24.
inline const std::string JSON_DESC_FIELDS_PREFIX = JSON_DESC_PREFIX + SPACE4;
/// Sub-field lines of JSON-input help: column 28.
inline const std::string JSON_DESC_SEC_LEVEL_FIELDS_PREFIX = JSON_DESC_FIELDS_PREFIX + SPACE4;

}  // namespace quarn::constant
