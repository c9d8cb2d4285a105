/*
 * POSIX form of the environment calls, through the C library's getenv and setenv.
 */
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "sdk/skyvar/env.hpp"

namespace sdk::skyvar {

std::string Getenv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

bool HasEnv(const std::string& name) {
  return std::getenv(name.c_str()) != nullptr;
}

// Stops at the first name that fails and throws with errno; names set before it keep the new
// value.
void Env::Set(const std::string& value) const {
  for (const auto& n : names_)
    if (::setenv(n.c_str(), value.c_str(), 1) != 0)
      throw std::system_error(errno, std::generic_category(), n);
}

}  // namespace sdk::skyvar
