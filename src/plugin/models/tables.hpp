#pragma once

#include <map>
#include <string>

#include "support/translate.hpp"

// The models' own translated table, built once at start-up after the
// plug-in's locale is chosen (the caching input maps need no translation and
// live with the caching models).
namespace quarn::models {

struct Tables {
  /// Access-rule scope type -> the text shown: "account" and "organization"
  /// as T("instance"), "zone" as T("domain"). Other types have no entry.
  std::map<std::string, std::string> accessRuleScopeMap;
};

/// The tables through `t`.
Tables BuildTables(const support::TranslateFunc& t);

/// Start-up step, after the plug-in's locale is chosen: builds the tables
/// through the plug-in's translate function. References from Translated()
/// stay valid.
void Setup();

/// The tables of the run; built on first use from the current translate
/// function when start-up has not built them (unit tests).
const Tables& Translated();

}  // namespace quarn::models
