#include "plugin/command/settings_group.hpp"

#include <iostream>
#include <stdexcept>

#include "plugin/constant/tables.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::command {
namespace {

// The failure as it is reported: the setting it belongs to and the error.
std::string Line(const models::SettingFailure& f) {
  return f.Setting + ": " + f.Error;
}

// Whether nothing came back: the record's JSON form holds no value.
bool Nothing(const models::Storer& done) {
  const auto json = done.JSON();
  return json.is_null() || (json.is_structured() && json.empty());
}

}  // namespace

void ShowSettingsGroup(BaseCommand& command, const models::Storer& done,
                       const models::SettingFailures& failures, const std::string& summary) {
  if (!command.Output.empty()) {
    command.Show(done);
    if (failures.empty()) return;
    // Standard output holds the JSON alone; the failures go to the error
    // stream, where the service's texts must not drive the terminal either.
    for (const auto& f : failures) std::cerr << sdk::terminal::EscapeControls(Line(f)) + "\n";
    command::Exit(1);
  }
  for (const auto& f : failures) command.Warn("%s", Line(f));
  // A table without a row would be only its header.
  if (failures.empty() || !Nothing(done)) command.Show(done);
  if (!failures.empty()) throw std::runtime_error(summary);
}

std::string FailedSettings(const models::SettingFailures& failures) {
  std::string names;
  for (const auto& f : failures)
    names += (names.empty() ? "" : constant::Translated().SYMBOL_COMMA) + f.Setting;
  return names;
}

}  // namespace quarn::command
