/*
 * Keeps the run's translated model tables in a start-up value. The value is built on first use
 * from the current translate function, and Setup replaces it once the locale is chosen.
 */
#include "plugin/models/tables.hpp"

#include "plugin/i18n/i18n.hpp"
#include "support/startup_value.hpp"

namespace quarn::models {
namespace {

support::StartupValue<Tables>& State() {
  static support::StartupValue<Tables> state([] { return BuildTables(i18n::CurrentT()); });
  return state;
}

}  // namespace

Tables BuildTables(const support::TranslateFunc& t) {
  // Every id is translated with no arguments.
  auto T = [&t](std::string_view id) { return t(id, {}); };
  Tables m;
  m.accessRuleScopeMap = {{"account", T("instance")}, {"organization", T("instance")}, {"zone", T("domain")}};
  return m;
}

void Setup() {
  State().Set(BuildTables(i18n::CurrentT()));
}

const Tables& Translated() {
  return State().Get();
}

}  // namespace quarn::models
