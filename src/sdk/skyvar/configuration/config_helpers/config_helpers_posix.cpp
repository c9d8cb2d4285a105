#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"
#include "sdk/skyvar/env.hpp"

namespace sdk::config_helpers {

// Never empty in practice: a relative configuration directory would follow
// the working directory around.
std::string UserHomeDir() {
  auto home = skyvar::Getenv("HOME");
  if (!home.empty()) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd pw;
  struct passwd* result = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
    return result->pw_dir;
  return "";
}

}  // namespace sdk::config_helpers
