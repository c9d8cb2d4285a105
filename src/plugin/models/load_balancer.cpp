/*
 * Gives the load balancer, pool and monitor models their terminal views and their input help. Each
 * Show fetches the translated labels once, fills a table row by row, and prints it last: detail
 * tables for a single record, column tables for a list, and one row per origin for health events.
 * The help methods return a translated description for a JSON key, the required and optional key
 * lists, and a JSON sample from the constants above. PoolIDs collects the distinct pool IDs a load
 * balancer refers to.
 */
#include "plugin/models/load_balancer.hpp"

#include <algorithm>
#include <memory>

#include "plugin/constant/builders.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "plugin/utils/utils.hpp"
#include "support/json_writer.hpp"

namespace quarn::models {
namespace {

// The JSON samples of the input help: each starts on a new line with its
// braces at column 20, to follow the help's "Sample JSON data:" line.
const char* const kLoadBalancerSample = R"sample(
                   {
                       "name": "www.example.com",
                       "fallback_pool": "17b5962d775c646f3f9725cbc7a53df4",
                       "default_pools": [
                           "17b5962d775c646f3f9725cbc7a53df4",
                           "9290f38c5d07c2e2f4df57b1f61d4196"
                       ],
                       "description": "Load Balancer for www.example.com",
                       "ttl": 60,
                       "region_pools": {
                           "WNAM": [
                               "de90f38ced07c2e2f4df50b1f61d4194",
                               "9290f38c5d07c2e2f4df57b1f61d4196"
                           ],
                           "ENAM": [
                               "00920f38ce07c2e2f4df50b1f61d4194"
                           ]
                       }
                   })sample";

// Its keys cover every required and optional field that LoadBalancerPool lists.
const char* const kPoolSample = R"sample(
                   {
                       "name": "us-pool",
                       "description": "Primary data center - Provider XYZ",
                       "origins": [
                           {
                               "name": "app-server-1",
                               "address": "192.0.2.1",
                               "enabled": true
                           },
                           {
                               "name": "app-server-2",
                               "address": "192.0.2.2",
                               "enabled": true
                           }
                       ],
                       "minimum_origins": 1,
                       "check_regions": [
                           "WNAM"
                       ],
                       "monitor": "f1aba936b94213e5b8dca0c0dbf1f9cc",
                       "enabled": true,
                       "notification_email": "someone@example.com"
                   })sample";

// A header value as a cell: a boolean as true/false, a list of texts joined,
// a text as it is; any other kind (the service does not send one) as its JSON.
std::string HeaderCell(const utils::Value& value) {
  // Booleans go through utils::BToS, as the other boolean cells of the tables do.
  if (value.is_boolean()) return utils::BToS(value.get<bool>());
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array() &&
      std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); }))
    return utils::ToString(value);
  // A number or an object, for example, is shown as its compact JSON text.
  return support::json::Compact(value);
}

// The event view's health words are never translated.
const char* Word(bool b) {
  // Unlike BToS, this always yields the literal "true" or "false".
  return b ? "true" : "false";
}

}  // namespace

// The fallback pool comes first, then the default pools in order, then each region's pools in
// RegionPools' iteration order. Duplicates keep their first position. For example, FallbackPool
// "p1", DefaultPools {"p1","p2"} and RegionPools {WNAM:["p2","p3"]} give {"p1","p2","p3"}.
std::vector<std::string> LoadBalancer::PoolIDs() const {
  std::vector<std::string> ids;
  auto add = [&](const std::string& id) {
    // An empty id names no pool: querying it would read the pool collection.
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  add(FallbackPool);
  for (const auto& id : DefaultPools) add(id);
  for (const auto& [region, pools] : RegionPools)
    for (const auto& id : pools) add(id);
  return ids;
}

void LoadBalancer::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.NAME, Name);
  // TimeOrNA is used because a record may have no creation or modification time.
  table->Add(c.CREATED_ON, display::TimeOrNA(CreatedOn));
  table->Add(c.MODIFIED_ON, display::TimeOrNA(ModifiedOn));
  table->Add(c.DESCRIPTION, Description);
  table->Add(c.PROXIED, utils::BToS(Proxied));
  table->Add(c.TTL, std::to_string(TTL));
  table->Add(c.FALLBACK_POOL, FallbackPool);
  table->Add(c.DEFAULT_POOL, display::Join(DefaultPools, ", "));
  // A row with a single cell works as a heading, and the indented region rows follow it.
  table->Add(std::vector<std::string>{c.REGION_POOLS});
  for (const auto& [region, pools] : RegionPools)
    table->Add(constant::SPACE4 + region, display::Join(pools, ", "));
  table->Add(c.SESSION_AFFINITY, Persistence);
  table->Add(c.AVAILABLE_POOLS, AvailablePools);
  table->Print();
}

// Keys match the JSON sample's keys. An unknown key gets an empty string.
std::string LoadBalancer::GetDescription(std::string_view field) const {
  if (field == "name") return i18n::T("the DNS hostname to associate with your Load Balancer.");
  if (field == "ttl")
    return i18n::T("time to live (TTL) of the DNS entry for the IP address returned by this load balancer.");
  if (field == "fallback_pool")
    return i18n::T("the pool ID to use when all other pools are detected as unhealthy.");
  if (field == "default_pools") return i18n::T("a list of pool IDs ordered by their failover priority.");
  if (field == "region_pools")
    return i18n::T(
        "a mapping of region/country codes to a list of pool IDs (ordered by their failover priority) for "
        "the "
        "given region.");
  if (field == "pop_pools")
    return i18n::T(
        "a mapping of PoP identifiers to a list of pool IDs (ordered by their failover priority) for the PoP "
        "(datacenter).");
  if (field == "proxied") return constant::Translated().DESC_PROXIED;
  // The session affinity help lists its valid values, "cookie" and "none", instead of a sentence.
  if (field == "session_affinity") return constant::ValidValuesForKeyInString("", {"cookie", "none"});
  return "";
}

std::string LoadBalancer::GetJSONSample() const {
  return kLoadBalancerSample;
}

// These lists name JSON keys of the input, the same keys GetDescription answers for.
std::vector<std::string> LoadBalancer::GetOptionalFields() const {
  return {"description", "ttl", "region_pools", "proxied", "enabled", "session_affinity"};
}

std::vector<std::string> LoadBalancer::GetRequiredFields() const {
  return {"name", "fallback_pool", "default_pools"};
}

// Each load balancer becomes one row, with its booleans written by BToS and its TTL as a decimal
// number.
void LoadBalancers::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.NAME, c.AVAILABLE_POOLS, c.TTL, c.PROXIED, c.ENABLED});
  for (const auto& lb : *this)
    table->Add(lb.ID, lb.Name, lb.AvailablePools, std::to_string(lb.TTL), utils::BToS(lb.Proxied),
               utils::BToS(lb.Enabled));
  table->Print();
}

void LoadBalancerPool::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.NAME, Name);
  table->Add(c.CREATED_ON, display::TimeOrNA(CreatedOn));
  table->Add(c.MODIFIED_ON, display::TimeOrNA(ModifiedOn));
  table->Add(c.DESCRIPTION, Description);
  table->Add(c.ENABLED, utils::BToS(Enabled));
  table->Add(c.MINIMUN_ORIGINS, std::to_string(MinimumOrigins));
  table->Add(c.MONITOR, Monitor);
  table->Add(c.HEALTHY_STATUS, utils::BToS(Healthy));
  table->Add(std::vector<std::string>{c.ORIGINS});
  const std::string failureReason = i18n::T("Failure Reason");
  for (const auto& o : Origins.value_or(std::vector<LoadBalancerOrigin>{})) {
    table->Add(constant::SPACE4 + c.NAME, o.Name);
    table->Add(constant::SPACE4 + c.ADDRESS, o.Address);
    table->Add(constant::SPACE4 + c.ENABLED, utils::BToS(o.Enabled));
    table->Add(constant::SPACE4 + c.WEIGHT, display::Number(o.Weight));
    table->Add(constant::SPACE4 + c.HEALTHY_STATUS, utils::BToS(o.Healthy));
    table->Add(constant::SPACE4 + failureReason, o.FailureReason);
    // A blank row separates one origin's rows from the next.
    table->Add("", "");
  }
  table->Add(c.NOTIFICATION_EMAIL, NotificationEmail);
  table->Add(c.CHECK_REGIONS, display::Join(CheckRegions, ", "));
  table->Print();
}

std::string LoadBalancerPool::GetDescription(std::string_view field) const {
  if (field == "name") return i18n::T("a short name (tag) for the pool.");
  if (field == "origins") return i18n::T("a list of origins within this pool.");
  if (field == "check_regions") return i18n::T("a list of geographic region code.");
  return "";
}

std::string LoadBalancerPool::GetJSONSample() const {
  return kPoolSample;
}

std::vector<std::string> LoadBalancerPool::GetOptionalFields() const {
  return {"description", "minimum_origins", "enabled", "monitor", "notification_email"};
}

std::vector<std::string> LoadBalancerPool::GetRequiredFields() const {
  return {"name", "origins", "check_regions"};
}

void LoadBalancerPools::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table(
      {c.ID, c.NAME, c.ENABLED, c.MINIMUN_ORIGINS, c.MONITOR, c.HEALTHY_STATUS, c.NOTIFICATION_EMAIL});
  for (const auto& p : *this)
    table->Add(p.ID, p.Name, utils::BToS(p.Enabled), std::to_string(p.MinimumOrigins), p.Monitor,
               utils::BToS(p.Healthy), p.NotificationEmail);
  table->Print();
}

void LoadBalancerMonitor::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.CREATED_ON, display::TimeOrNA(CreatedOn));
  table->Add(c.MODIFIED_ON, display::TimeOrNA(ModifiedOn));
  table->Add(c.TYPE, Type);
  table->Add(c.DESCRIPTION, Description);
  // Only exactly "tcp" leaves the HTTP rows out; the service writes types in lower case.
  if (Type != "tcp") {
    table->Add(c.METHOD, Method);
    table->Add(c.PATH, Path);
    table->Add(c.EXPECTED_BODY, ExpectedBody);
    table->Add(c.EXPECTED_CODE, ExpectedCodes);
    table->Add(c.FOLLOWREDIRECTS, utils::BToS(FollowRedirects));
    table->Add(c.ALLOWINSECURE, utils::BToS(AllowInsecure));
    table->Add(std::vector<std::string>{c.HEADER});
    // Header is optional. When it is absent, the HEADER heading row is printed with nothing under
    // it.
    if (Header)
      for (const auto& [name, value] : *Header) table->Add(constant::SPACE4 + name, HeaderCell(value));
  }
  // Port, timeout, retries and interval are shown for every type, including "tcp".
  table->Add(c.PORT, std::to_string(Port));
  table->Add(c.TIMEOUT, std::to_string(Timeout));
  table->Add(c.RETRIES, std::to_string(Retries));
  table->Add(c.INTERVAL, std::to_string(Interval));
  table->Print();
}

void LoadBalancerMonitors::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.TYPE, c.PORT, c.TIMEOUT, c.RETRIES, c.INTERVAL});
  for (const auto& m : *this)
    table->Add(m.ID, m.Type, std::to_string(m.Port), std::to_string(m.Timeout), std::to_string(m.Retries),
               std::to_string(m.Interval));
  table->Print();
}

// Each origin of each event becomes one row, with the event's time and pool repeated on it. An
// event with no origins adds no row.
void GlbEventsGetResponse::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  // "(UTC)" is appended to the translated date label. TimeStamp is printed as stored.
  auto table = ui.Table({c.DATE + "(UTC)", c.ORIGIN_HEALTH, c.AFFECTED_ORIGIN, c.EVENT_DESCRIPTION,
                         c.POOL_HEALTH, c.POOL_NAME});
  for (const auto& event : Result)
    for (const auto& origin : event.Origins)
      table->Add(event.TimeStamp, Word(origin.Healthy), origin.Name, origin.FailureReason,
                 Word(event.Pool.Healthy), event.Pool.Name);
  table->Print();
}

}  // namespace quarn::models
