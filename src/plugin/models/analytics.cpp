/*
 * Renders a DNS analytics report as a terminal table. It first checks for data, then picks the
 * column header from the query's first dimension. It then writes one row per count of each
 * element's first metric, pairing count j with time interval j.
 */
#include "plugin/models/analytics.hpp"

#include <string>
#include <vector>

#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::models {
namespace {

// The text at `i`, or "" when the list is shorter: a report of another shape
// than the query promises shows empty cells rather than failing.
std::string At(const std::vector<std::string>& texts, std::size_t i) {
  return i < texts.size() ? texts[i] : "";
}

}  // namespace

void DnsAnalytics::Show(sdk::terminal::UI& ui) const {
  if (!Data || Data->empty()) {
    ui.Say(i18n::T("No Analytics!"));
    return;
  }
  // Absent or empty Dimensions give "", which falls through to the unsupported branch and prints
  // an empty name.
  const std::string dimension = Query.Dimensions ? At(*Query.Dimensions, 0) : "";
  std::string header;
  if (dimension == "responseCode") {
    header = i18n::T("Response Code");
  } else if (dimension == "queryType") {
    header = i18n::T("Query Type");
  } else {
    ui.Say(i18n::T("The analytics of {{.Dimension}} is not supported!", {{"Dimension", dimension}}));
    return;
  }
  const auto& c = constant::Translated();
  auto table = ui.Table({c.SINCE, c.UNTIL, i18n::T("Queries"), header});
  for (const auto& element : *Data) {
    // An element without metrics adds no rows, and only its first metric list is shown.
    if (element.Metrics.empty()) continue;
    const std::string value = At(element.Dimensions, 0);
    const auto& counts = element.Metrics.front();
    for (std::size_t j = 0; j < counts.size(); ++j) {
      const std::vector<std::string> none;
      // A count past the end of the intervals gets an empty interval, so its Since and Until cells
      // stay blank. For example, three counts with two intervals give a third row with empty
      // times.
      const auto& interval = j < TimerIntervals.size() ? TimerIntervals[j] : none;
      table->Add(At(interval, 0), At(interval, 1), std::to_string(counts[j]), value);
    }
  }
  table->Print();
}

}  // namespace quarn::models
