#pragma once

#include <string>

#include "plugin/command/base.hpp"
#include "plugin/models/setting_failure.hpp"
#include "plugin/models/storer.hpp"

// The end of a command that read or changed several settings at once
// (domain-settings groups, cache settings, TLS settings): what did come back
// is shown, every failure is reported, and the run fails when any did.
namespace quarn::command {

/// Shows `done` (only the values that really came back) and reports
/// `failures`, each as the line "setting: error". Nothing failed: `done` as
/// the table view or, with --output JSON, as JSON. Otherwise, in table mode:
/// each failure's line as a warning, the table unless nothing came back, then
/// `summary` thrown as the command's failure; with --output JSON: the JSON
/// alone on standard output, the failures' lines on standard error (control
/// characters escaped), and the run ends with status 1.
void ShowSettingsGroup(BaseCommand& command, const models::Storer& done,
                       const models::SettingFailures& failures, const std::string& summary);

/// The settings of `failures` joined with T(", "), for a summary.
std::string FailedSettings(const models::SettingFailures& failures);

}  // namespace quarn::command
