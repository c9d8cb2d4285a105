#pragma once

#include <string>

// The fixed vocabulary of the plug-in: names, usage-line fragments and the
// indentation prefixes of help texts. None of it is translated; the
// translated labels and texts are in tables.hpp. The values are in names.cpp
// (support/early_init.hpp says why).
namespace quarn::constant {

extern const std::string QUARN_NAMESPACE;

// Positional argument names.
extern const std::string ARGS_DOMAIN;
extern const std::string ARGS_DOMAIN_NAME;
extern const std::string ARGS_DNS_RECORD;
extern const std::string ARGS_FIREWALL_RULE;
extern const std::string ARGS_GLB;
extern const std::string ARGS_GLB_MON;
extern const std::string ARGS_GLB_POOL;
extern const std::string ARGS_PAGE_RULE;
extern const std::string ARGS_RATELIMIT_RULE;
extern const std::string ARGS_WAF_PACKAGE_ID;
extern const std::string ARGS_WAF_GROUP_ID;
extern const std::string ARGS_WAF_GROUP_MODE;
extern const std::string ARGS_WAF_MODE;
extern const std::string ARGS_WAF_RULE_ID;
extern const std::string ARGS_WAF_RULE_MODE;
extern const std::string ARGS_OWASP_PACKAGE_ID;
extern const std::string ARGS_DIMENSION;

// Firewall commands and rule types.
extern const std::string COMMAND_FIREWALL_CREATE;
extern const std::string COMMAND_FIREWALL_UPDATE;
extern const std::string COMMAND_FIREWALL_DELETE;
extern const std::string COMMAND_FIREWALL_LIST;
extern const std::string FW_ACCESS_RULES;
extern const std::string FW_UA_RULES;
extern const std::string FW_LD;

// The variant option; the help of a typed command looks for a flag named FLAG_TYPE_NAME.
extern const std::string FLAG_TYPE;
extern const std::string FLAG_TYPE_NAME;
extern const std::string FLAG_TYPE_FW_ACCESS;
extern const std::string FLAG_TYPE_FW_UA;
extern const std::string FLAG_TYPE_FW_LD;

/// The time format the log-pull command checks its times against.
extern const std::string RFC3339;

extern const std::string SPACE;
extern const std::string LINE_BREAK;
/// One indentation step of nested table rows and of JSON-input help.
extern const std::string SPACE4;

// Usage-line fragments. The domain ones have no comma after "-d", unlike the others.
extern const std::string USAGE_DOMAIN;
extern const std::string USAGE_DOMAIN_OPTIONAL;
extern const std::string USAGE_INSTANCE;
extern const std::string USAGE_OUTPUT;
extern const std::string USAGE_SINCE;
extern const std::string USAGE_TYPE;
extern const std::string USAGE_VALUE;
extern const std::string USAGE_OPTIONS;
extern const std::string USAGE_JSON;
extern const std::string USAGE_REQUIRED_COMMON_INPUT_OPTIONS;

// Continuation-line prefixes of help texts, each starting a new line at a fixed column.
/// Option usage texts: column 31.
extern const std::string FLAG_PREFIX;
/// The variant list of a command's type option: column 28.
extern const std::string TYPE_PREFIX;
/// Paragraphs of JSON-input help: column 20.
extern const std::string JSON_DESC_PREFIX;
/// Field lines of JSON-input help: column 24.
extern const std::string JSON_DESC_FIELDS_PREFIX;
/// Sub-field lines of JSON-input help: column 28.
extern const std::string JSON_DESC_SEC_LEVEL_FIELDS_PREFIX;

}  // namespace quarn::constant
