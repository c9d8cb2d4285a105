/*
 * Builds the terminal table views of the routing records: one detail table each for a routing
 * feature, its latency analytics and its per-data-centre analytics. Each Show fetches the
 * translated labels, adds label/value rows to a detail table and prints once at the end.
 * Sub-records are indented by four or eight spaces under a header row whose value is empty. Local
 * helpers turn numbers into text: whole numbers as plain decimal, the routed percentage and
 * coordinates at single precision, and the per-centre averages through display::Number.
 */
#include "plugin/models/routing.hpp"

#include <charconv>
#include <string_view>

#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"

namespace quarn::models {
namespace {

using i18n::T;

// The service measures these at single precision: the shortest digits that
// read back as the same 32-bit number (0.3 rather than 0.30000001192092896).
std::string SinglePrecision(double value) {
  char buf[64];
  // Narrowing to float and calling to_chars without a precision gives the shortest fixed text that
  // reads back as the same float, so 0.3 prints as "0.3".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::fixed);
  // If to_chars reports an error, the value goes through display::Number instead.
  if (ec != std::errc()) return display::Number(value);
  return std::string(buf, end);
}

// Converts each element with `text` and places `separator` only between elements. For example, {1,
// 2} with ", " gives "1, 2", and an empty vector gives "".
template <class T, class F>
std::string Joined(const std::vector<T>& values, std::string_view separator, F&& text) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += separator;
    out += text(values[i]);
  }
  return out;
}

std::string Decimal(std::int64_t n) {
  return std::to_string(n);
}

}  // namespace

void RoutingInfo::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.VALUE, Value);
  // The Modified On row appears only when the service sent the field, in Time::String form, such
  // as "2024-05-06 07:08:09 +0000 UTC".
  if (ModifiedOn) table->Add(c.MODIFIED_ON, ModifiedOn->String());
  table->Print();
}

void LatencyInfo::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  const auto& s = constant::SPACE4;
  std::string counts;
  // Each inner list adds a newline before its own line, so the Counts value starts on the line
  // below its label. With no lists, the value is empty.
  for (const auto& list : Data.Counts) {
    counts += '\n';
    counts += Joined(list, c.SYMBOL_COMMA, Decimal);
  }

  auto table = display::DetailTable(ui);
  table->Add(T("Percent Smart Routed"), SinglePrecision(PercentRouted));
  table->Add(T("Bins"), Decimal(Bins));
  // Header rows carry an empty value, and the rows under them are indented by SPACE4.
  table->Add(T("Range"), "");
  table->Add(s + T("Min"), Decimal(Range.Min));
  table->Add(s + T("Max"), Decimal(Range.Max));
  table->Add(T("Time Range"), "");
  table->Add(s + c.SINCE, TimeRange.Since);
  table->Add(s + c.UNTIL, TimeRange.Until);
  table->Add(c.DATA, "");
  // Labels are already strings, so the lambda passes them through unchanged.
  table->Add(s + T("Labels"), Joined(Data.Labels, c.SYMBOL_COMMA, [](const std::string& l) { return l; }));
  table->Add(s + T("Counts"), counts);
  table->Add(s + T("Averages"), Joined(Data.Averages, c.SYMBOL_COMMA, Decimal));
  table->Print();
}

void ColosInfo::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  const std::string s4 = constant::SPACE4;
  const std::string s8 = s4 + s4;
  auto table = display::DetailTable(ui);
  table->Add(c.TYPE, Type);
  table->Add(T("Features"), "");
  for (const auto& f : Features) {
    table->Add(s4 + c.TYPE, f.Type);
    table->Add(s4 + T("Geometry"), "");
    table->Add(s8 + c.TYPE, f.Geometry.Type);
    std::string coordinates = "[";
    // Coordinates are printed at single precision inside brackets, such as "[103.85, 1.29]"; an
    // empty list gives "[]".
    coordinates += Joined(f.Geometry.Coordinates, ", ", SinglePrecision);
    coordinates += ']';
    table->Add(s8 + T("Coordinates"), coordinates);
    table->Add(s4 + T("Properties"), "");
    table->Add(s8 + c.CODE, f.Properties.Code);
    table->Add(s8 + T("Smart Routing Req Count"), Decimal(f.Properties.RoutingReqCount));
    table->Add(s8 + T("Pct Avg Change"), display::Number(f.Properties.PctAvgChange));
    table->Add(s8 + T("No Smart Routing Avg"), display::Number(f.Properties.NoroutingAvg));
    table->Add(s8 + T("Smart Routing Avg"), display::Number(f.Properties.RoutingAvg));
    // An empty row closes every data centre, including the last.
    table->Add("", "");
  }
  table->Print();
}

}  // namespace quarn::models
