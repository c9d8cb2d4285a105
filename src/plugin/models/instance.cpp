/*
 * Prints an instance list as a table of name, region, state and the service name parsed out of
 * each CRN.
 */
#include "plugin/models/instance.hpp"

#include "plugin/constant/tables.hpp"

namespace quarn::models {

void Instances::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.NAME, c.LOCATION, c.STATE, c.SERVICE_NAME});
  for (const auto& i : *this) table->Add(i.Name, i.RegionID, i.State, i.Crn.ServiceName);
  table->Print();
}

}  // namespace quarn::models
