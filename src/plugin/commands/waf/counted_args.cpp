/*
 * Validates positional arguments by count and emptiness. The surplus check runs first, and any
 * shortfall or empty argument throws with every expected name listed, not only the missing ones.
 */
#include <string>
#include <vector>

#include "plugin/commands/waf/waf.hpp"
#include "plugin/errors/errors.hpp"

namespace quarn::waf {

std::vector<std::string> CountedArgs(const cli::Context& c, const std::vector<std::string>& names,
                                     const std::string& tooMany) {
  const auto& args = c.Args();
  if (args.size() > names.size()) throw errors::InvalidUsageError(tooMany);
  bool missing = args.size() < names.size();
  for (const auto& arg : args) missing = missing || arg.empty();
  if (missing) {
    std::string all;
    // The separator goes only before later names: {a, b, c} gives "a, b, c".
    for (const auto& name : names) all += (all.empty() ? "" : ", ") + name;
    throw errors::InputMissing(all);
  }
  return args;
}

}  // namespace quarn::waf
