#include "plugin/commands/analytics/analytics.hpp"

namespace quarn::analytics {

void Register() {}

}  // namespace quarn::analytics
