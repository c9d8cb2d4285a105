/*
 * Turns a firewall response's decoded result into the record of the rule kind a command names, and
 * draws the tables that show rules and events. ResultConvert writes the raw result back to JSON
 * and hands it to Convert, which picks the record type by the kind text and reads it leniently, so
 * only an unknown kind fails. The detail views share ScopeType and AddConfiguration, the list
 * views print one row per rule, and the events view prints one table of "label: value" cells per
 * event.
 */
#include "plugin/models/firewall.hpp"

#include <stdexcept>

#include "plugin/constant/names.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "plugin/models/tables.hpp"
#include "plugin/utils/utils.hpp"

namespace quarn::models {
namespace {

// The service's result read into the record of one kind. The conversion never
// fails: a member of the wrong JSON kind leaves its field empty.
template <class R>
R Converted(const utils::Value& raw) {
  // FromJSONLenient fills what it can into a value-initialised record, so a field it cannot read
  // keeps its default.
  R out{};
  FromJSONLenient(raw, out);
  return out;
}

template <class Result, class Access, class UA, class Lockdown>
void Convert(std::string_view kind, const utils::Value& raw, Result& result) {
  // The kind must match one of the three constants exactly. Any other text, including a difference
  // in letter case or separator, throws before Result is assigned, so Result stays the empty
  // alternative.
  if (kind == constant::FW_ACCESS_RULES) {
    result.Typed = Converted<Access>(raw);
  } else if (kind == constant::FW_UA_RULES) {
    result.Typed = Converted<UA>(raw);
  } else if (kind == constant::FW_LD) {
    result.Typed = Converted<Lockdown>(raw);
  } else {
    throw std::runtime_error(i18n::T("Unknow domain feature {{.Feature}}", {{"Feature", std::string(kind)}}));
  }
}

// Unlike a setting's value, a scope type is shown only in this system's own
// words (an instance, a domain); a type outside the map shows as nothing.
std::string ScopeType(const AccessRuleScope& scope) {
  const auto& map = Translated().accessRuleScopeMap;
  auto it = map.find(scope.Type);
  return it == map.end() ? "" : it->second;
}

// Adds Target and Value, each indented by four spaces, under a Configuration heading the caller
// has already added.
void AddConfiguration(sdk::terminal::Table& table, const FirewallConfiguration& configuration) {
  const auto& c = constant::Translated();
  table.Add(constant::SPACE4 + c.TARGET, configuration.Target);
  table.Add(constant::SPACE4 + c.VALUE, configuration.Value);
}

// Each id followed by a comma, then every trailing comma removed: ids that
// end with commas themselves lose those too.
std::string RuleIDs(const std::vector<std::string>& ids) {
  // Worked example: ["x,","y,,"] builds "x,,y,,,", and the loop strips the last three commas,
  // giving "x,,y". No ids give "".
  std::string text;
  for (const auto& id : ids) text += id + ",";
  while (text.ends_with(',')) text.pop_back();
  return text;
}

// An empty value still leaves "label: ", with its trailing space.
std::string Cell(const std::string& label, const std::string& value) {
  return label + ": " + value;
}

}  // namespace

void AccessRule::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  // The Scope and Configuration rows carry no value; each heads the indented rows that follow it.
  table->Add(c.SCOPE, "");
  table->Add(constant::SPACE4 + c.TYPE, ScopeType(Scope));
  table->Add(c.MODE, Mode);
  table->Add(c.CREATED_ON, CreatedOn.String());
  table->Add(c.MODIFIED_ON, ModifiedOn.String());
  table->Add(c.CONFIGURATION, "");
  AddConfiguration(*table, Configuration);
  table->Add(c.NOTES, Notes);
  table->Print();
}

void UserAgentRule::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.DESCRIPTION, Description);
  table->Add(c.MODE, Mode);
  table->Add(c.CONFIGURATION, "");
  AddConfiguration(*table, Configuration);
  table->Print();
}

void ZoneLockdown::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.DESCRIPTION, Description);
  table->Add(c.URLS, "");
  // An absent URL list or configuration list leaves only its heading row.
  if (URLs)
    for (const auto& url : *URLs) table->Add("", url);
  table->Add(c.CONFIGURATION, "");
  if (Configurations)
    for (const auto& configuration : *Configurations) AddConfiguration(*table, configuration);
  table->Add(c.PAUSED, utils::BToS(Paused));
  table->Print();
}

void AccessRules::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  // The dotted headings name the nested member each column reads.
  auto table = ui.Table({c.ID, c.SCOPE + "." + c.TYPE, c.MODE, c.CONFIGURATION + "." + c.TARGET,
                         c.CONFIGURATION + "." + c.VALUE});
  for (const auto& r : *this)
    table->Add(r.ID, ScopeType(r.Scope), r.Mode, r.Configuration.Target, r.Configuration.Value);
  table->Print();
}

void UserAgentRules::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.DESCRIPTION, c.PAUSED});
  for (const auto& r : *this) table->Add(r.ID, r.Description, utils::BToS(r.Paused));
  table->Print();
}

void ZoneLockdowns::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.DESCRIPTION, c.PAUSED});
  for (const auto& r : *this) table->Add(r.ID, r.Description, utils::BToS(r.Paused));
  table->Print();
}

void FirewallResponse::ResultConvert(std::string_view kind) {
  // ToJSON(Raw) turns the decoded result map back into JSON, so the same lenient reader serves
  // every kind.
  Convert<FirewallRule, AccessRule, UserAgentRule, ZoneLockdown>(kind, ToJSON(Raw), Result);
}

void FirewallListResponse::ResultConvert(std::string_view kind) {
  // Raw here is the optional list of result objects, converted into the list type of the kind.
  Convert<FirewallRules, AccessRules, UserAgentRules, ZoneLockdowns>(kind, ToJSON(Raw), Result);
}

void FirewallEventsGetResponse::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  for (const auto& e : Result) {
    // Each event gets its own table with a fresh pair of headings; no events print nothing at all.
    auto table = ui.Table({i18n::T("Event Details"), i18n::T("Request Details")});
    // The Header cell joins the method, a space, the host and the URI, e.g. "GET example.com/a?b".
    table->Add(Cell(c.TIME, e.OccurredAt), Cell(c.HEADER, e.Method + " " + e.Host + e.URI));
    table->Add(Cell(c.DATACENTER, e.Location), Cell(c.URI, e.URI));
    table->Add(Cell(c.IPAddress, e.IP), Cell(c.PROTOCOL, e.Protocol));
    table->Add(Cell(c.COUNTRY, e.Country), Cell(c.FIREWALLTYPE, e.Type));
    table->Add(Cell(c.ACTIONTAKEN, e.Action), Cell(c.USERAGENT, e.UserAgent));
    table->Add(Cell(c.EVENT_ID, e.ID), Cell(c.HOST, e.Host));
    table->Add(Cell(c.TRIGGERED_RULE_ID, RuleIDs(e.TriggeredRuleIDs)), "");
    // An empty row closes each event's table and sets it apart from the next.
    table->Add("", "");
    table->Print();
  }
}

}  // namespace quarn::models
