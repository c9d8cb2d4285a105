#pragma once

#include <map>
#include <string>
#include <vector>

#include "plugin/utils/utils.hpp"

// The fixed lists of values that options and JSON fields accept, the maps from
// input words to the service's values, and the JSON samples of the firewall
// help. None of it is translated; the display maps, whose values are
// translated, are in tables.hpp. The values are in choices.cpp
// (support/early_init.hpp says why).
namespace quarn::constant {

extern const std::vector<std::string> BOOL_INPUTS;
extern const std::vector<std::string> SWITCH_INPUTS;
extern const utils::Values SWITCH_OPTIONS_CHOICES;
extern const std::vector<std::string> TLS_MIN_TLS_VERSION_INPUTS;

extern const utils::Values ACCESS_MODES;
extern const std::vector<std::string> ACCESS_TARGETS;
extern const utils::Values UA_MODES;
extern const std::vector<std::string> UA_TARGETS;
extern const std::vector<std::string> LD_TARGET;

extern const std::map<std::string, bool> BOOL_MAP;

/// TLS mode input word -> the service's mode.
extern const std::map<std::string, std::string> TLS_MODE_INPUTS_MAP;
extern const std::vector<std::string> TLS_MODE_INPUTS;

/// Certificate bundle-method input word -> the service's value.
extern const std::map<std::string, std::string> CertBundleMethodMap;

// JSON samples of the firewall help; each begins and ends with a line break so
// the help shows a blank indented line above and below it.
extern const std::string ACCESS_CREATE_JSON;

extern const std::string ACCESS_UPDATE_JSON;

extern const std::string UA_CREATE_JSON;
extern const std::string UA_UPDATE_JSON;

extern const std::string LD_CREATE_JSON;
extern const std::string LD_UPDATE_JSON;

}  // namespace quarn::constant
