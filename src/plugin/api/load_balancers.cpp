#include <chrono>
#include <cstddef>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/abort.hpp"
#include "support/parallel.hpp"

namespace quarn::api {
namespace {

using Clock = std::chrono::steady_clock;

// A pool status query answered 429 or 503 is asked again: the service is busy,
// which says nothing about the pool. Tries per pool, the first included.
constexpr int kPoolAttempts = 4;
// The longest Retry-After waited for; a service that asks for a longer pause
// is not asked again in this run.
constexpr std::chrono::seconds kLongestRetryWait{5};
// The pause before the first retry when the answer names none; it doubles
// with each further retry.
constexpr std::chrono::milliseconds kFirstRetryWait{500};
// No retry of one group starts later than this after the group began, so
// even hundreds of busy answers hold the command only so long.
constexpr std::chrono::seconds kRetryBudget{10};

// How long to wait before asking again after `e`, the answer to try number
// `attempt`; nothing when asking again would not help or not be welcome.
std::optional<Clock::duration> RetryWait(const sdk::rest::ErrorResponse& e, int attempt) {
  if (e.StatusCode != 429 && e.StatusCode != 503) return std::nullopt;
  std::string after = e.Header.Get("Retry-After");
  const auto first = after.find_first_not_of(" \t");
  after = first == std::string::npos ? "" : after.substr(first, after.find_last_not_of(" \t") - first + 1);
  if (!after.empty() && after.find_first_not_of("0123456789") == std::string::npos) {
    // Delay seconds; more digits than the longest wait has can only be longer.
    if (after.size() > 3 || std::chrono::seconds(std::stoi(after)) > kLongestRetryWait) return std::nullopt;
    return std::chrono::seconds(std::stoi(after));
  }
  // No delay in seconds (none at all, or a date): back off on our own.
  return kFirstRetryWait * (1 << (attempt - 1));
}

// The pool's health flag, asked again while the service is busy and the
// group's retry time lasts; throws the last query's error.
bool PoolHealthy(QuarnClient& client, std::string_view crn, const std::string& id, Clock::time_point until) {
  for (int attempt = 1;; ++attempt) {
    try {
      return client.GetPoolHealthyStatus(crn, id);
    } catch (const sdk::rest::ErrorResponse& e) {
      if (attempt == kPoolAttempts) throw;
      auto wait = RetryWait(e, attempt);
      if (!wait || Clock::now() + *wait > until) throw;
      std::this_thread::sleep_for(*wait);
    }
  }
}

// Completes one load balancer in place, its pools looked up in `healthy`
// (empty for a pool whose health is unknown).
void SetAvailablePools(models::LoadBalancer& lb, const std::map<std::string, std::optional<bool>>& healthy) {
  auto ids = lb.PoolIDs();
  std::size_t up = 0, unknown = 0;
  for (const auto& id : ids) {
    const auto& state = healthy.at(id);
    if (!state)
      ++unknown;
    else if (*state)
      ++up;
  }
  // A pool whose health is unknown is not counted as down: the text says how
  // many are unknown.
  if (unknown == 0)
    lb.AvailablePools = std::to_string(up) + "/" + std::to_string(ids.size());
  else
    lb.AvailablePools = i18n::T("{{.Healthy}}/{{.Total}} ({{.Unknown}} unknown)",
                                {{"Healthy", up}, {"Total", ids.size()}, {"Unknown", unknown}});
}

// The load balancer of an answer completed with its available pools.
void CompleteOne(QuarnClient& client, std::string_view crn, models::LoadBalancerResponse& answer,
                 QuarnClient::UnknownPools& unknown) {
  std::vector<models::LoadBalancer> one{std::move(answer.Result)};
  unknown = client.getAvailablePools(crn, one);
  answer.Result = std::move(one.front());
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

QuarnClient::UnknownPools QuarnClient::getAvailablePools(std::string_view crn,
                                                         std::vector<models::LoadBalancer>& lbs) {
  // One query per distinct pool of the whole list: load balancers that share
  // a pool share its answer.
  std::vector<std::string> ids;
  std::map<std::string, std::optional<bool>> health;
  for (const auto& lb : lbs)
    for (auto& id : lb.PoolIDs())
      if (health.emplace(id, std::nullopt).second) ids.push_back(std::move(id));

  // Each task writes only its own slots.
  std::vector<std::optional<bool>> healthy(ids.size());
  std::vector<std::string> errors(ids.size());
  const auto retryUntil = Clock::now() + kRetryBudget;
  support::Parallelize(ids.size(), [&](std::size_t i) {
    try {
      healthy[i] = PoolHealthy(*this, crn, ids[i], retryUntil);
    } catch (const sdk::Abort&) {
      throw;
    } catch (const std::exception& e) {
      errors[i] = e.what();
    }
  });

  UnknownPools unknown;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    health[ids[i]] = healthy[i];
    if (!healthy[i]) unknown.push_back({ids[i], errors[i]});
  }
  for (auto& lb : lbs) SetAvailablePools(lb, health);
  return unknown;
}

bool QuarnClient::GetPoolHealthyStatus(std::string_view crn, std::string_view poolID) {
  return GlbPoolShow(crn, poolID).Result.Healthy;
}

models::LoadBalancerResponse QuarnClient::GlbCreate(std::string_view crn, std::string_view zone,
                                                    std::string body, UnknownPools& unknown) {
  models::LoadBalancerResponse answer;
  post(getGlbsURL(crn, zone), std::move(body), answer);
  CompleteOne(*this, crn, answer, unknown);
  return answer;
}

models::LoadBalancerListResponse QuarnClient::GlbList(std::string_view crn, std::string_view zone,
                                                      UnknownPools& unknown) {
  models::LoadBalancerListResponse answer;
  get(getGlbsURL(crn, zone), answer);
  unknown.clear();
  if (answer.Result.Items) unknown = getAvailablePools(crn, *answer.Result.Items);
  return answer;
}

models::LoadBalancerResponse QuarnClient::GlbShow(std::string_view crn, std::string_view zone,
                                                  std::string_view id, UnknownPools& unknown) {
  models::LoadBalancerResponse answer;
  get(getGlbsURL(crn, zone, id), answer);
  CompleteOne(*this, crn, answer, unknown);
  return answer;
}

models::LoadBalancerResponse QuarnClient::GlbUpdate(std::string_view crn, std::string_view zone,
                                                    std::string_view id, std::string body,
                                                    UnknownPools& unknown) {
  models::LoadBalancerResponse answer;
  put(getGlbsURL(crn, zone, id), std::move(body), answer);
  CompleteOne(*this, crn, answer, unknown);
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
