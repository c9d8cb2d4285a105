/*
 * Table views of the firewall records: a detail table for one package, group or rule, and a column
 * table for each list of them. Labels come from the translated constants. An absent optional
 * package field gets no detail row, but in a list it shows the translated NA text. Counts are
 * printed with std::to_string, and allowed modes are joined with a comma.
 */
#include "plugin/models/waf.hpp"

#include <string>

#include "plugin/constant/tables.hpp"
#include "plugin/models/display.hpp"

namespace quarn::models {
namespace {

// An absent value gives the translated NA text, while a present empty string stays an empty cell.
std::string OrNA(const std::optional<std::string>& text) {
  return text ? *text : constant::Translated().NA;
}

}  // namespace

void WafPackage::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.NAME, Name);
  table->Add(c.DESCRIPTION, Description);
  table->Add(c.DETECTION_MODE, DetectionMode);
  table->Add(c.DOMAIN_ID, ZoneID);
  // Rows for absent values are skipped rather than shown empty.
  if (Status) table->Add(c.STATUS, *Status);
  if (Sensitivity) table->Add(c.SENSITIVITY, *Sensitivity);
  if (ActionMode) table->Add(c.ACTION_MODE, *ActionMode);
  table->Print();
}

void WafPackages::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  // Status is not a column here, so only the detail view shows it.
  auto table = ui.Table({c.ID, c.NAME, c.DETECTION_MODE, c.SENSITIVITY, c.ACTION_MODE});
  // Adds one row per package, in list order.
  for (const auto& p : *this)
    table->Add(p.ID, p.Name, p.DetectionMode, OrNA(p.Sensitivity), OrNA(p.ActionMode));
  table->Print();
}

void WafGroup::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.NAME, Name);
  table->Add(c.DESCRIPTION, Description);
  table->Add(c.MODE, Mode);
  // The counts are 64-bit integers printed in decimal.
  table->Add(c.RULES_COUNT, std::to_string(RulesCount));
  table->Add(c.MODIFIED_RULES_COUNT, std::to_string(ModifiedRulesCount));
  table->Print();
}

void WafGroups::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.NAME, c.MODE, c.RULES_COUNT, c.MODIFIED_RULES_COUNT});
  for (const auto& g : *this)
    table->Add(g.ID, g.Name, g.Mode, std::to_string(g.RulesCount), std::to_string(g.ModifiedRulesCount));
  table->Print();
}

void WafRule::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.DESCRIPTION, Description);
  table->Add(c.MODE, Mode);
  // The modes are joined with a bare "," and no space.
  table->Add(c.ALLOWED_MODE, display::Join(AllowedModes, ","));
  table->Add(c.PRIORITY, Priority);
  table->Add(c.GROUP_ID, Group.ID);
  table->Add(c.GROUP_NAME, Group.Name);
  table->Print();
}

void WafRules::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.DESCRIPTION, c.MODE, c.PRIORITY});
  // Priority is stored as text, so it goes in as received.
  for (const auto& r : *this) table->Add(r.ID, r.Description, r.Mode, r.Priority);
  table->Print();
}

}  // namespace quarn::models
