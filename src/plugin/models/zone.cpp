/*
 * Shows zones on the terminal, as a detail table for one Domain and a list table for several. Both
 * views pass the status through i18nStatus, which translates only six known words.
 */
#include "plugin/models/zone.hpp"

#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "plugin/utils/utils.hpp"

namespace quarn::models {

// Comparison is exact and case-sensitive, so for example "Active" or an unknown word yields "",
// and the Status cell is left blank rather than showing the raw value.
std::string Domain::i18nStatus(std::string_view status) {
  if (status == "active") return i18n::T("active");
  if (status == "pending") return i18n::T("pending");
  if (status == "initializing") return i18n::T("initializing");
  if (status == "moved") return i18n::T("moved");
  if (status == "deleted") return i18n::T("deleted");
  if (status == "deactivated") return i18n::T("deactivated");
  return "";
}

void Domain::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.CREATED_ON, display::TimeOrNA(CreatedOn));
  table->Add(c.MODIFIED_ON, display::TimeOrNA(ModifiedOn));
  table->Add(c.NAME, Name);
  table->Add(c.ORIGINAL_REGISTRAR, OriginalRegistrar);
  table->Add(c.ORIGIN_DNS_HOST, OriginalDnshost);
  // Unknown statuses appear blank here, as i18nStatus returns "" for them.
  table->Add(c.STATUS, i18nStatus(Status));
  table->Add(c.PAUSED, utils::BToS(Paused));
  table->Add(c.ORIGINAL_NAME_SERVER, display::Join(OriginalNameServers, ", "));
  table->Add(c.NAME_SERVER, display::Join(NameServers, ", "));
  table->Print();
}

void Domains::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.NAME, c.STATUS, c.PAUSED});
  // One row per zone, using the same status translation as the detail view.
  for (const auto& d : *this) table->Add(d.ID, d.Name, Domain::i18nStatus(d.Status), utils::BToS(d.Paused));
  table->Print();
}

}  // namespace quarn::models
