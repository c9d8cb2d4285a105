#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"
#include "sdk/skyvar/env.hpp"

namespace sdk::config_helpers {

// The home drive and path as Windows sets them for the user, else the user's
// profile directory.
std::string UserHomeDir() {
  auto home = skyvar::Getenv("HOMEDRIVE") + skyvar::Getenv("HOMEPATH");
  return home.empty() ? skyvar::Getenv("USERPROFILE") : home;
}

}  // namespace sdk::config_helpers
