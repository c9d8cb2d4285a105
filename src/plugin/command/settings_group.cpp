#include "plugin/command/settings_group.hpp"

#include <iostream>
#include <stdexcept>

#include "plugin/constant/tables.hpp"

namespace quarn::command {

void ShowSettingsGroup(BaseCommand& command, const models::Storer& done,
                       const models::SettingFailures& failures, const std::string& summary) {
  if (!command.Output.empty()) {
    command.Show(done);
    if (failures.empty()) return;
    // Standard output holds the JSON alone; the failures go to the error stream.
    for (const auto& f : failures) std::cerr << f.Setting + ": " + f.Error + "\n";
    command::Exit(1);
  }
  for (const auto& f : failures) command.Warn("%s", f.Error);
  command.Show(done);
  if (!failures.empty()) throw std::runtime_error(summary);
}

std::string FailedSettings(const models::SettingFailures& failures) {
  std::string names;
  for (const auto& f : failures)
    names += (names.empty() ? "" : constant::Translated().SYMBOL_COMMA) + f.Setting;
  return names;
}

}  // namespace quarn::command
