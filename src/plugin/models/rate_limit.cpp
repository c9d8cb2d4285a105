/*
 * Renders rate-limit rules and the rate-limit report as terminal tables: a detail view of one
 * rule, a list view with one row per rule, and an analytics view with one row per rule of each
 * interval. Each Show gets a table from ui.Table, fills it with Add calls in display order, then
 * calls Print. Labels come from constant::Translated(), and the detail view shows nesting only by
 * prefixing labels with one or two SPACE4.
 */
#include "plugin/models/rate_limit.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "plugin/constant/names.hpp"
#include "plugin/constant/tables.hpp"

namespace quarn::models {
namespace {

using constant::SPACE4;

// Literal English in every locale: the words stand for the JSON values.
std::string EnabledText(bool disabled) {
  // The flag is inverted, so a rule with Disabled true shows "false" under Enabled.
  return disabled ? "false" : "true";
}

template <class T>
std::string JoinNumbers(const std::vector<T>& numbers) {
  // Status {429, 503} gives "429, 503"; an empty vector gives an empty string.
  return fmt::format("{}", fmt::join(numbers, ", "));
}

}  // namespace

void RatelimitRule::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  // Two levels of indent, for labels two steps deep such as Methods under Match and then Request.
  const std::string space8 = SPACE4 + SPACE4;
  // The headers are all empty, so the printed detail view begins with a row of padding only.
  auto table = ui.Table({"", "", ""});
  table->Add(c.ID, ID);
  table->Add(c.ENABLED, EnabledText(Disabled));
  table->Add(c.DESCRIPTION, Description);
  // Rows with an empty value act as group headings; their order, not any structure, tells which
  // rows belong under them.
  table->Add(c.MATCH, "");
  table->Add(SPACE4 + c.REQUEST, "");
  table->Add(space8 + c.METHODS, fmt::format("{}", fmt::join(Match.Request.Methods, ", ")));
  table->Add(space8 + c.SCHEMES, fmt::format("{}", fmt::join(Match.Request.Schemes, ", ")));
  table->Add(space8 + c.URL, Match.Request.URL);
  table->Add(SPACE4 + c.RESPONSE, "");
  table->Add(space8 + c.STATUS, JoinNumbers(Match.Response.Status));
  table->Add(space8 + c.HEADERS, "");
  // One row per header entry, with only the indent as its label; an empty Headers list adds no
  // rows.
  for (const auto& h : Match.Response.Headers)
    table->Add(space8 + SPACE4, fmt::format("name: {}, op: {}, value: {}", h.Name, h.OP, h.Value));
  table->Add(c.ACTION, "");
  table->Add(SPACE4 + c.MODE, Action.Mode);
  table->Add(SPACE4 + c.TIMEOUT, std::to_string(Action.Timeout));
  table->Add(SPACE4 + c.RESPONSE, "");
  table->Add(space8 + c.CONTENT_TYPE, Action.Response.ContentType);
  table->Add(space8 + c.BODY, Action.Response.Body);
  table->Add(c.BYPASS, "");
  // Bypass entries work the same way: no entries, no rows.
  for (const auto& b : Bypass) table->Add(space8, fmt::format("name: {}, value: {}", b.Name, b.Value));
  table->Add(c.THRESHOLD, std::to_string(Threshold));
  table->Add(c.PERIOD, std::to_string(Period));
  table->Print();
}

void RatelimitRules::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.DESCRIPTION, c.URL, c.ENABLED, c.THRESHOLD, c.PERIOD, c.ACTION});
  // Iterates the List base; the URL column takes Match.Request.URL and the Action column only
  // Action.Mode.
  for (const auto& r : *this)
    table->Add(r.ID, r.Description, r.Match.Request.URL, EnabledText(r.Disabled), std::to_string(r.Threshold),
               std::to_string(r.Period), r.Action.Mode);
  table->Print();
}

void RatelimitAnalyticsResponse::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.RULE_ID, c.SINCE, c.UNTIL, c.ALL, c.ERROR, c.ALLOW, c.SIMULATE, c.BAN});
  for (const auto& item : Timeseries) {
    // An interval without a rules map adds no rows, and neither does an empty map.
    if (!item.Rules) continue;
    // The map is visited in key order, so rule "a" is listed before "b" whatever order the JSON
    // gave. Colos are not shown.
    for (const auto& [id, rule] : *item.Rules) {
      const auto& a = rule.Action;
      table->Add(id, item.Since, item.Until, std::to_string(a.All), std::to_string(a.Error),
                 std::to_string(a.Allow), std::to_string(a.Simulate), std::to_string(a.Ban));
    }
  }
  table->Print();
}

}  // namespace quarn::models
