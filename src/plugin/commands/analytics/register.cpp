#include <memory>

#include "plugin/commands/analytics/analytics.hpp"

namespace quarn::analytics {

void Register() {
  command::Commands.push_back(std::make_unique<DomainAnalytics>());
  command::Commands.push_back(std::make_unique<DnsAnalytics>());
  command::Commands.push_back(std::make_unique<RateLimitAnalytics>());
}

}  // namespace quarn::analytics
