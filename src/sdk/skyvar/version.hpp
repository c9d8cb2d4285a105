#pragma once

#include <cstdint>
#include <string>

namespace sdk::skyvar {

/// A version of three whole numbers.
struct VersionType {
  std::int64_t Major = 0;
  std::int64_t Minor = 0;
  std::int64_t Build = 0;

  /// "Major.Minor.Build", or "" when all three are 0.
  std::string String() const;
};

/// The runtime's own version, sent to the host and saved in its configuration.
inline constexpr VersionType Version{0, 2, 0};

}  // namespace sdk::skyvar
