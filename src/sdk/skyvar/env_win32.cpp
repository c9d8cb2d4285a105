#include <cstdlib>
#include <system_error>

#include "sdk/skyvar/env.hpp"
#include "support/wide_win32.hpp"

// The wide environment, so values outside the ANSI code page arrive whole.
namespace sdk::skyvar {

using support::win32::Narrow;
using support::win32::Widen;

std::string Getenv(const std::string& name) {
  const wchar_t* v = ::_wgetenv(Widen(name).c_str());
  return v ? Narrow(v) : "";
}

bool HasEnv(const std::string& name) {
  return ::_wgetenv(Widen(name).c_str()) != nullptr;
}

void Env::Set(const std::string& value) const {
  for (const auto& n : names_) {
    // Windows holds no empty values: "" removes the variable, which Get reads
    // the same way.
    if (errno_t rc = ::_wputenv_s(Widen(n).c_str(), Widen(value).c_str()); rc != 0)
      throw std::system_error(rc, std::generic_category(), n);
  }
}

}  // namespace sdk::skyvar
