#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "support/wide_win32.hpp"
#include "tests/support/system.hpp"

namespace testsupport {

using support::win32::Narrow;
using support::win32::Widen;

// The wide environment, which the program reads.
std::optional<std::string> GetEnvVar(const std::string& name) {
  const wchar_t* v = ::_wgetenv(Widen(name).c_str());
  return v ? std::optional<std::string>(Narrow(v)) : std::nullopt;
}

void SetEnvVar(const std::string& name, const std::string& value) {
  ::_wputenv_s(Widen(name).c_str(), Widen(value).c_str());
}

void UnsetEnvVar(const std::string& name) {
  ::_wputenv_s(Widen(name).c_str(), L"");
}

std::string MakeTempDir(const std::string& prefix) {
  auto base = std::filesystem::temp_directory_path();
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    auto dir = base / Widen(prefix + std::to_string(::GetCurrentProcessId()) + "-" +
                            std::to_string(::GetTickCount64() % 1000000) + "-" + std::to_string(attempt));
    if (::CreateDirectoryW(dir.c_str(), nullptr)) return Narrow(dir.wstring());
  }
  return "";
}

}  // namespace testsupport
