/*
 * Renders the edge worker models as two-column detail tables on the terminal UI. Each Show builds
 * one table with translated labels, adds rows and prints once at the end. The list views put every
 * item in that same table, with a blank row after each item.
 */
#include "plugin/models/workers.hpp"

#include <string>

#include "plugin/constant/tables.hpp"
#include "plugin/models/display.hpp"

namespace quarn::models {

void WorkersScriptDetail::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.SCRIPT, Script);
  table->Add(c.ETAG, Etag);
  // Size prints as a plain number, so a script decoded without a size shows 0.
  table->Add(c.SIZE, std::to_string(Size));
  table->Add(c.MODIFIED_ON, ModifiedOn);
  table->Print();
}

void WorkersScriptInfos::Show(sdk::terminal::UI& ui) const {
  // Returns early so an empty list prints nothing, not even the table's blank header line.
  if (empty()) return;
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  for (const auto& script : *this) {
    table->Add(c.ID, script.ID);
    table->Add(c.CREATED_ON, script.CreatedOn);
    table->Add(c.MODIFIED_ON, script.ModifiedOn);
    table->Add(c.ETAG, script.Etag);
    // Separator row, added after every item including the last.
    table->Add("", "");
  }
  table->Print();
}

void WorkersRouteInfo::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  // Pattern and Script rows appear only when a pattern is set; the list view below always shows
  // both.
  if (!Pattern.empty()) {
    table->Add(c.PATTERN, Pattern);
    table->Add(c.SCRIPT, Script);
  }
  table->Print();
}

void WorkersRouteInfos::Show(sdk::terminal::UI& ui) const {
  if (empty()) return;
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  for (const auto& route : *this) {
    table->Add(c.ID, route.ID);
    table->Add(c.PATTERN, route.Pattern);
    table->Add(c.SCRIPT, route.Script);
    table->Add("", "");
  }
  table->Print();
}

}  // namespace quarn::models
