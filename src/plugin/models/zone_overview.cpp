/*
 * Renders a zone overview. An optional maintenance notice is said as plain lines first, then one
 * detail table follows. In it, group heading rows with empty values sit above rows indented by
 * SPACE4. Coded values go through Lookup with translated maps, and counts print as numbers.
 */
#include "plugin/models/zone_overview.hpp"

#include "plugin/constant/names.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::models {

void OverviewV2::Show(sdk::terminal::UI& ui) const {
  using display::Lookup;
  const auto& c = constant::Translated();
  const auto& in = constant::SPACE4;

  // The notice needs both the optional block and a non-empty message. The times are printed as
  // received, so missing ones give "From  To ".
  if (ServiceMaintenance && !ServiceMaintenance->Message.empty()) {
    ui.Say(sdk::terminal::EntityNameColor(ServiceMaintenance->Message));
    ui.Say("From " + ServiceMaintenance->StartTime + " To " + ServiceMaintenance->EndTime);
  }

  auto table = display::DetailTable(ui);
  // Paused takes precedence over under attack. The level must equal "under_attack" exactly, so
  // "Under_Attack" adds no Service Mode row.
  if (Zone.Paused) {
    table->Add(c.SERVICE_MODE, i18n::T("Pause service is active.") + "\n" +
                                   i18n::T("Security and performance functions disabled."));
  } else if (FW.SecurityLevel == "under_attack") {
    table->Add(c.SERVICE_MODE, i18n::T("Defense mode is active.") + "\n" +
                                   i18n::T("DDoS protection and visitor security procedures increased."));
  }

  // Heading rows carry an empty value; the rows under them are indented with SPACE4.
  table->Add(c.SERVICE_DETAILS, "");
  table->Add(in + c.DOMAIN_NAME, Zone.Name);
  table->Add(in + c.STATUS, Lookup(c.DOMAIN_STATUS_MAP, Zone.Status));
  table->Add(in + c.ServicePlan, Plan.PlanName);

  table->Add(c.Security, "");
  table->Add(in + c.Waf, Lookup(c.DISPLAY_SWITCH_MAP, Waf.Status));
  table->Add(in + c.TLS_MODE, Lookup(c.DISPLAY_TLS_MODE_VALUE_MAP, SSL.Mode));
  table->Add(in + c.DedicatedCerts, std::to_string(SSL.DedicateCerts));
  table->Add(in + c.CUSTOMCERTS, std::to_string(SSL.CustomCerts));

  table->Add(c.Performance, "");
  table->Add(in + c.PAGERULES, std::to_string(PageRule.ActiveCount));
  // The browser TTL in seconds is looked up as a number: 7200 shows as "2 hours" in the tests, and
  // 60, outside the map, shows as "60".
  table->Add(in + c.BROWSER_EXPIRATION, Lookup(c.BROWSER_EXP_MAP, Caching.CacheBrowserTTL));
  table->Add(in + c.CACHE_LEVEL, Lookup(c.CACHE_LEVEL_MAP, Caching.CacheLevel));
  // Routing rows are added only when the block was present, and they stay inside the Performance
  // group before Reliability.
  if (Routing) {
    table->Add(in + c.SMART_ROUTING, Lookup(c.DISPLAY_SWITCH_MAP, Routing->SmartRouting));
    table->Add(in + c.TIERED_CACHING, Lookup(c.DISPLAY_SWITCH_MAP, Routing->TireredCaching));
  }

  table->Add(c.Reliability, "");
  table->Add(in + c.DNSRecords, std::to_string(DnsRecord.Count));
  // Zone.Security is the DNS security state, shown through its own status map.
  table->Add(in + c.DnsSecurity, Lookup(c.DnsSecurityStatusMap, Zone.Security));
  table->Add(in + c.LOADBALANCERS, std::to_string(LoadBalancer.LoadBalancerCount));
  table->Print();
}

}  // namespace quarn::models
