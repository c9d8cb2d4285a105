/*
 * Builds and checks range applications from command options, and renders the applications and
 * their analytics. The setters fill a RangeApp one option at a time and throw std::runtime_error
 * through Fail. SetOrigin and UpdateOrigin keep direct origins and the load-balancer name/port
 * apart. Verify is the final check before sending and reports only the first problem. The Show
 * methods render a single app, a list of apps, and analytics tables with one column per query
 * dimension and metric, optionally split by time interval.
 */
#include "plugin/models/range_app.hpp"

#include <sstream>
#include <stdexcept>
#include <string>

#include "plugin/constant/builders.hpp"
#include "plugin/constant/choices.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "sdk/skyvar/terminal/table.hpp"

namespace quarn::models {
namespace {

using i18n::T;

// These four texts have no catalog entry: every locale shows them in English.
constexpr char kMissingName[] = "Missing name for the spectrum app.";
constexpr char kWrongEdgePort[] = "Wrong edge port configuration.";
constexpr char kMissingLbName[] = "Missing origin lb name value.";
constexpr char kMissingLbPort[] = "Missing origin lb port value.";

// [[noreturn]] lets callers write a bare `if (...) Fail(...)` with no return after it.
[[noreturn]] void Fail(const std::string& message) {
  throw std::runtime_error(message);
}

// Translated each time it is called, so the current locale applies. The same text is shared by
// SetOrigin, UpdateOrigin and Verify.
std::string BothOrigins() {
  return T("Can not have lb setting and direct origin setting together.");
}

std::string NoOrigin() {
  return T("Missing origin settings, at least one of direct origin or lb setting should be given.");
}

std::vector<std::string> WithScheme(const std::vector<std::string>& origins) {
  std::vector<std::string> out;
  out.reserve(origins.size());
  for (const auto& origin : origins) out.push_back("tcp://" + origin);
  return out;
}

// "" leaves `field` as it is; "on" and "off" set it; `key` names the option in the error.
void SetSwitch(bool& field, const std::string& value, const char* key) {
  if (value.empty()) return;
  // The match is exact, so "On" is rejected. The field is only assigned after this check, so a
  // rejected value leaves it unchanged.
  if (!utils::ContainsInInterfaceSlices(constant::SWITCH_OPTIONS_CHOICES, utils::Value(value)))
    Fail(constant::ValidValuesForKey(key, constant::SWITCH_OPTIONS_CHOICES));
  field = value == "on";
}

std::string LbOrigin(const RangeApp& app) {
  // Dereferences OriginDns, so callers check it first. For example, name lb.example.com with port
  // 2022 gives "lb.example.com:2022".
  return app.OriginDns->Name + ":" + std::to_string(app.OriginPort);
}

// The direct origins as a one-column table of their own, for one cell.
std::string DirectOriginsCell(const std::vector<std::string>& origins) {
  std::ostringstream buffer;
  // The single empty header makes the cell's first line blank, so in the list view the addresses
  // start on the line below the app's row.
  auto table = sdk::terminal::NewTable(buffer, {""});
  for (const auto& origin : origins) table->Add(origin);
  table->Print();
  auto cell = buffer.str();
  if (cell.ends_with('\n')) cell.pop_back();  // the row ends the cell, not an empty line
  return cell;
}

}  // namespace

void RangeApp::SetProtocol(std::int64_t edgePort) {
  // The port is not range-checked here. For example, 22 gives "tcp/22".
  Protocol = "tcp/" + std::to_string(edgePort);
}

void RangeApp::SetDns(const std::string& name) {
  // The check comes before the assignment, so a failed call keeps the existing Dns.
  if (name.empty()) Fail(kMissingName);
  Dns = RangeDns{.Type = "CNAME", .Name = name};
}

void RangeApp::SetOrigin(const std::vector<std::string>& direct, const std::string& lbName,
                         std::int64_t lbPort) {
  // Both checks run before any member changes, so a rejected call leaves the record as it was.
  if (!direct.empty() && !lbName.empty()) Fail(BothOrigins());
  if (direct.empty() && lbName.empty()) Fail(NoOrigin());
  if (!direct.empty()) {
    OriginDirect = WithScheme(direct);
  } else {
    // Neither branch clears the other origin kind. A port of 0 is stored as it is, and Verify
    // later reports it as missing.
    OriginDns = RangeOriginDns{.Name = lbName};
    OriginPort = lbPort;
  }
}

void RangeApp::UpdateOrigin(const std::vector<std::string>& direct, const std::string& lbName,
                            std::int64_t lbPort) {
  // Unlike SetOrigin, giving nothing at all is allowed and keeps the fetched origin.
  if (!direct.empty() && !lbName.empty()) Fail(BothOrigins());
  if (!direct.empty()) {
    // The port belongs to the load-balancer origin and goes with it.
    OriginDirect = WithScheme(direct);
    OriginDns.reset();
    OriginPort = 0;
  } else if (!lbName.empty()) {
    OriginDirect.clear();
    // When switching from direct origins, OriginPort keeps its current value. For a fetched direct
    // app that is 0, so the port stays unset unless lbPort is given.
    if (!OriginDns) OriginDns.emplace();
    OriginDns->Name = lbName;
    // 0 means "not given", so this path can never set a port of 0.
    if (lbPort != 0) OriginPort = lbPort;
  } else if (lbPort != 0) {
    // A port alone can only be the load-balancer origin's; direct origins carry theirs.
    if (!OriginDns) Fail(kMissingLbName);
    OriginPort = lbPort;
  }
}

void RangeApp::SetProxyProtocol(const std::string& value) {
  // The key only appears in the error text, for example "Valid values for \"proxy-protocol\" are
  // \"on\", \"off\".".
  SetSwitch(ProxyProtocol, value, "proxy-protocol");
}

void RangeApp::SetIpFirewall(const std::string& value) {
  SetSwitch(IpFirewall, value, "ip-firewall");
}

void RangeApp::Verify() const {
  // find_first_not_of treats "tcp/" as a set of characters, so the check fails only when every
  // character is one of t, c, p or /. "tcp/22" finds '2' at index 4 and passes; "" and "tcp/"
  // fail.
  auto first = Protocol.find_first_not_of("tcp/");
  if (first == std::string::npos) Fail(kWrongEdgePort);  // nothing is left once "tcp/" is trimmed
  if (Dns.Name.empty()) Fail(kMissingName);
  // These run in order, so the origin-kind problems are reported before a missing load-balancer
  // name or port.
  if (!OriginDirect.empty() && OriginDns) Fail(BothOrigins());
  if (OriginDirect.empty() && !OriginDns) Fail(NoOrigin());
  if (OriginDns && OriginDns->Name.empty()) Fail(kMissingLbName);
  if (OriginDns && OriginPort == 0) Fail(kMissingLbPort);
}

void RangeApp::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, Id);
  table->Add(c.NAME, Dns.Name);
  table->Add(c.EDGE_PORT, Protocol);
  // Direct origins give an Origin row with an empty value and then one unlabeled row per address.
  // A load-balancer origin gives one row. With neither, there is no Origin row at all.
  if (!OriginDirect.empty()) {
    table->Add(c.ORIGIN, "");
    for (const auto& origin : OriginDirect) table->Add("", origin);
  } else if (OriginDns) {
    table->Add(c.ORIGIN, LbOrigin(*this));
  }
  // Renders as "On" or "Off".
  table->Add(c.PROXY_PROTOCOL, utils::BToSwitch(ProxyProtocol));
  table->Add(c.IP_FIREWALL, utils::BToSwitch(IpFirewall));
  table->Add(c.CREATED_ON, CreatedOn);
  table->Add(c.MODIFIED_ON, ModifiedOn);
  table->Print();
}

void Ranges::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.NAME, c.EDGE_PORT, c.PROXY_PROTOCOL, c.IP_FIREWALL, c.ORIGIN});
  for (const auto& app : *this) {
    std::string origin;
    if (!app.OriginDirect.empty()) {
      // Direct origins take precedence over the load balancer here, just as in the detail view.
      origin = DirectOriginsCell(app.OriginDirect);
    } else if (app.OriginDns) {
      origin = LbOrigin(app);
    }
    table->Add(app.Id, app.Dns.Name, app.Protocol, utils::BToSwitch(app.ProxyProtocol),
               utils::BToSwitch(app.IpFirewall), origin);
  }
  table->Print();
}

std::vector<std::string> ToStringSlice(const std::vector<utils::Value>& values) {
  std::vector<std::string> out;
  out.reserve(values.size());
  // Strings, null and arrays all become "". Numbers are rounded half to even, so 2.5 shows 2 and
  // 3.5 shows 4.
  for (const auto& v : values) out.push_back(v.is_number() ? utils::ToString(v) : "");
  return out;
}

void RangeAnalytics::Show(sdk::terminal::UI& ui) const {
  // Rows are built in the same order, each row's dimensions and then its metrics, so the cells
  // line up under these headers.
  std::vector<std::string> headers = Query.Dimensions;
  headers.insert(headers.end(), Query.Metrics.begin(), Query.Metrics.end());

  // Without intervals, each metric is a single number per row.
  if (Time_intervals.empty()) {
    auto table = ui.Table(headers);
    for (const auto& d : Data) {
      auto row = d.Dimensions;
      auto metrics = ToStringSlice(d.Metrics);
      row.insert(row.end(), metrics.begin(), metrics.end());
      table->Add(row);
    }
    table->Print();
    return;
  }

  for (std::size_t i = 0; i < Time_intervals.size(); ++i) {
    const auto& interval = Time_intervals[i];
    // A missing start or end shows as empty text instead of failing.
    ui.Say("\n\n" +
           T("Since: {{.Since}}, Until: {{.Until}}", {{"Since", interval.size() > 0 ? interval[0] : ""},
                                                      {"Until", interval.size() > 1 ? interval[1] : ""}}));
    auto table = ui.Table(headers);
    for (const auto& d : Data) {
      auto row = d.Dimensions;
      // A metric that is not a series, or a series too short, shows an empty cell.
      for (const auto& metric : d.Metrics) {
        // Interval i takes the i-th element of each series. A scalar metric, or a series shorter
        // than i + 1, gives a null value, which ToStringSlice turns into an empty cell.
        utils::Value at = metric.is_array() && i < metric.size() ? metric[i] : utils::Value();
        row.push_back(ToStringSlice({at}).front());
      }
      table->Add(row);
    }
    table->Print();
  }
}

}  // namespace quarn::models
