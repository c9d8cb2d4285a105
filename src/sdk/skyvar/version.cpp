/*
 * Formats a version as "Major.Minor.Build", giving an empty string for 0.0.0.
 */
#include "sdk/skyvar/version.hpp"

#include <fmt/format.h>

namespace sdk::skyvar {

std::string VersionType::String() const {
  if (Major == 0 && Minor == 0 && Build == 0) return "";
  return fmt::format("{}.{}.{}", Major, Minor, Build);
}

}  // namespace sdk::skyvar
