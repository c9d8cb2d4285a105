#include "plugin/commands/range_app/range_app.hpp"

namespace quarn::range_app {

void Register() {}

}  // namespace quarn::range_app
