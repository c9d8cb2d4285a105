#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"
#include "support/parallel.hpp"

namespace quarn::api {
namespace {

// Completes one load balancer in place, its pools looked up in `healthy`.
void SetAvailablePools(models::LoadBalancer& lb, const std::map<std::string, bool>& healthy) {
  auto ids = lb.PoolIDs();
  std::size_t up = 0;
  for (const auto& id : ids) {
    auto it = healthy.find(id);
    if (it != healthy.end() && it->second) ++up;
  }
  lb.AvailablePools = std::to_string(up) + "/" + std::to_string(ids.size());
}

}  // namespace

std::string QuarnClient::getGlbsURL(std::string_view crn, std::string_view zone, std::string_view id) {
  if (id.empty()) return Path("/%s/zones/%s/load_balancers", crn, {zone});
  return Path("/%s/zones/%s/load_balancers/%s", crn, {zone, id});
}

std::string QuarnClient::getGlbPoolsURL(std::string_view crn, std::string_view id) {
  if (id.empty()) return Path("/%s/load_balancers/pools", crn);
  return Path("/%s/load_balancers/pools/%s", crn, {id});
}

std::string QuarnClient::getGlbMonitorsURL(std::string_view crn, std::string_view id) {
  if (id.empty()) return Path("/%s/load_balancers/monitors", crn);
  return Path("/%s/load_balancers/monitors/%s", crn, {id});
}

void QuarnClient::getAvailablePools(std::string_view crn, std::vector<models::LoadBalancer>& lbs) {
  // One query per distinct pool of the whole list: load balancers that share
  // a pool share its answer.
  std::vector<std::string> ids;
  std::map<std::string, bool> seen;
  for (const auto& lb : lbs)
    for (auto& id : lb.PoolIDs())
      if (seen.emplace(id, false).second) ids.push_back(std::move(id));

  // Each task writes only its own slot.
  std::unique_ptr<bool[]> healthy(new bool[ids.size()]());
  support::Parallelize(ids.size(), [&](std::size_t i) {
    try {
      healthy[i] = GetPoolHealthyStatus(crn, ids[i]);
    } catch (const std::exception&) {
      // A pool that cannot be read does not count as healthy; the listing still succeeds.
      healthy[i] = false;
    }
  });
  for (std::size_t i = 0; i < ids.size(); ++i) seen[ids[i]] = healthy[i];
  for (auto& lb : lbs) SetAvailablePools(lb, seen);
}

bool QuarnClient::GetPoolHealthyStatus(std::string_view crn, std::string_view poolID) {
  return GlbPoolShow(crn, poolID).Result.Healthy;
}

models::LoadBalancerResponse QuarnClient::GlbCreate(std::string_view crn, std::string_view zone,
                                                    std::string body) {
  models::LoadBalancerResponse answer;
  post(getGlbsURL(crn, zone), std::move(body), answer);
  std::vector<models::LoadBalancer> one{std::move(answer.Result)};
  getAvailablePools(crn, one);
  answer.Result = std::move(one.front());
  return answer;
}

models::LoadBalancerListResponse QuarnClient::GlbList(std::string_view crn, std::string_view zone) {
  models::LoadBalancerListResponse answer;
  get(getGlbsURL(crn, zone), answer);
  if (answer.Result.Items) getAvailablePools(crn, *answer.Result.Items);
  return answer;
}

models::LoadBalancerResponse QuarnClient::GlbShow(std::string_view crn, std::string_view zone,
                                                  std::string_view id) {
  models::LoadBalancerResponse answer;
  get(getGlbsURL(crn, zone, id), answer);
  std::vector<models::LoadBalancer> one{std::move(answer.Result)};
  getAvailablePools(crn, one);
  answer.Result = std::move(one.front());
  return answer;
}

models::LoadBalancerResponse QuarnClient::GlbUpdate(std::string_view crn, std::string_view zone,
                                                    std::string_view id, std::string body) {
  models::LoadBalancerResponse answer;
  put(getGlbsURL(crn, zone, id), std::move(body), answer);
  std::vector<models::LoadBalancer> one{std::move(answer.Result)};
  getAvailablePools(crn, one);
  answer.Result = std::move(one.front());
  return answer;
}

void QuarnClient::GlbDelete(std::string_view crn, std::string_view zone, std::string_view id) {
  delete_(getGlbsURL(crn, zone, id));
}

models::LoadBalancerPoolResponse QuarnClient::GlbPoolCreate(std::string_view crn, std::string body) {
  models::LoadBalancerPoolResponse answer;
  post(getGlbPoolsURL(crn), std::move(body), answer);
  return answer;
}

models::LoadBalancerPoolListResponse QuarnClient::GlbPoolList(std::string_view crn) {
  models::LoadBalancerPoolListResponse answer;
  get(getGlbPoolsURL(crn), answer);
  return answer;
}

models::LoadBalancerPoolResponse QuarnClient::GlbPoolShow(std::string_view crn, std::string_view id) {
  models::LoadBalancerPoolResponse answer;
  get(getGlbPoolsURL(crn, id), answer);
  return answer;
}

models::LoadBalancerPoolResponse QuarnClient::GlbPoolUpdate(std::string_view crn, std::string_view id,
                                                            std::string body) {
  models::LoadBalancerPoolResponse answer;
  put(getGlbPoolsURL(crn, id), std::move(body), answer);
  return answer;
}

void QuarnClient::GlbPoolDelete(std::string_view crn, std::string_view id) {
  delete_(getGlbPoolsURL(crn, id));
}

models::LoadBalancerMonitorResponse QuarnClient::GlbMonitorCreate(std::string_view crn, std::string body) {
  models::LoadBalancerMonitorResponse answer;
  post(getGlbMonitorsURL(crn), std::move(body), answer);
  return answer;
}

models::LoadBalancerMonitorListResponse QuarnClient::GlbMonitorList(std::string_view crn) {
  models::LoadBalancerMonitorListResponse answer;
  get(getGlbMonitorsURL(crn), answer);
  return answer;
}

models::LoadBalancerMonitorResponse QuarnClient::GlbMonitorShow(std::string_view crn, std::string_view id) {
  models::LoadBalancerMonitorResponse answer;
  get(getGlbMonitorsURL(crn, id), answer);
  return answer;
}

models::LoadBalancerMonitorResponse QuarnClient::GlbMonitorUpdate(std::string_view crn, std::string_view id,
                                                                  std::string body) {
  models::LoadBalancerMonitorResponse answer;
  put(getGlbMonitorsURL(crn, id), std::move(body), answer);
  return answer;
}

void QuarnClient::GlbMonitorDelete(std::string_view crn, std::string_view id) {
  delete_(getGlbMonitorsURL(crn, id));
}

models::GlbEventsGetResponse QuarnClient::GlbEventsGet(
    std::string_view crn, const std::string& since, const std::string& until, const std::string& originName,
    const std::string& poolName, const std::string& originHealthy, const std::string& poolHealthy) {
  auto request = sdk::rest::GetRequest(getURL(Path("/%s/load_balancers/events", crn)));
  const std::pair<const char*, const std::string*> filters[] = {
      {"since", &since},
      {"until", &until},
      {"origin_name", &originName},
      {"pool_name", &poolName},
      {"origin_healthy", &originHealthy},
      {"pool_healthy", &poolHealthy},
  };
  for (const auto& [key, value] : filters)
    if (!value->empty()) request.Query(key, *value);
  models::GlbEventsGetResponse answer;
  do_(request, answer);
  return answer;
}

}  // namespace quarn::api
