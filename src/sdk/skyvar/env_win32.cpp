#include <windows.h>

#include <optional>
#include <string>
#include <system_error>

#include "sdk/skyvar/env.hpp"
#include "support/errno_win32.hpp"
#include "support/wide_win32.hpp"

// The process's own environment block, which the host hands over and every
// child inherits; the C runtime's copy can lag behind it and drops empty
// variables, which Windows holds like POSIX does. Wide, so values outside the
// ANSI code page arrive whole.
namespace sdk::skyvar {
namespace {

using support::win32::Narrow;
using support::win32::Widen;

std::optional<std::wstring> Lookup(const std::string& name) {
  const std::wstring wide = Widen(name);
  std::wstring value(64, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    DWORD n = ::GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::wstring();
    }
    if (n < value.size()) {
      value.resize(n);
      return value;
    }
    value.resize(n);  // n counts the terminating null: the size needed
  }
}

}  // namespace

std::string Getenv(const std::string& name) {
  auto v = Lookup(name);
  return v ? Narrow(*v) : "";
}

bool HasEnv(const std::string& name) {
  return Lookup(name).has_value();
}

void Env::Set(const std::string& value) const {
  for (const auto& n : names_)
    if (!::SetEnvironmentVariableW(Widen(n).c_str(), Widen(value).c_str()))
      throw support::win32::LastError(n);
}

}  // namespace sdk::skyvar
