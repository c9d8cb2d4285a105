/*
 * Defines the value lists the analytics commands check their flags against, and appends the three
 * analytics commands to command::Commands.
 */
#include <memory>

#include "plugin/commands/analytics/analytics.hpp"
#include "support/early_init.hpp"

namespace quarn::analytics {

QUARN_EARLY_INIT const std::vector<std::string> supported_analytics_since = {"6h", "12h", "1d", "1w",
                                                                             "1m", "2m",  "3m"};
QUARN_EARLY_INIT const std::vector<std::string> supported_web_analytics_table = {
    "requests", "bandwidth", "uniques", "threats", "status_code"};
QUARN_EARLY_INIT const std::vector<std::string> supported_dns_analytics_since = {"6h", "12h", "1d", "1w"};
// The time-delta choices are seconds written as text: 60 is a minute, 3600 an hour, 86400 a day,
// and 2592000 is 30 days.
QUARN_EARLY_INIT const std::vector<std::string> supported_ratelimit_analytics_time_delta = {
    "60", "3600", "86400", "2592000"};

// The commands are appended in this order: domain, DNS, then rate-limit analytics.
void Register() {
  command::Commands.push_back(std::make_unique<DomainAnalytics>());
  command::Commands.push_back(std::make_unique<DnsAnalytics>());
  command::Commands.push_back(std::make_unique<RateLimitAnalytics>());
}

}  // namespace quarn::analytics
