/*
 * Outside Windows the standard streams need no preparation, and the arguments are argv after the
 * program name.
 */
#include "sdk/plugin/process.hpp"

namespace sdk::plugin {

void PrepareStandardStreams() {}

std::vector<std::string> ProcessArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

}  // namespace sdk::plugin
