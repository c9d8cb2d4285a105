#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#include <io.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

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

int FileMode(const std::string& path) {
  std::wstring wide = Widen(path);
  DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return -1;
  const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (::GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &sd) != ERROR_SUCCESS)
    return -1;
  std::unique_ptr<void, decltype(&::LocalFree)> owned(sd, &::LocalFree);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ::GetSecurityDescriptorControl(sd, &control, &revision);
  bool userAlone = (control & SE_DACL_PROTECTED) != 0 && dacl != nullptr && dacl->AceCount > 0;
  if (userAlone) {
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    char info[512];
    DWORD size = sizeof info;
    userAlone = token && ::GetTokenInformation(token, TokenUser, info, size, &size);
    if (token) ::CloseHandle(token);
    for (DWORD i = 0; userAlone && i < dacl->AceCount; ++i) {
      ACCESS_ALLOWED_ACE* ace = nullptr;
      userAlone = ::GetAce(dacl, i, reinterpret_cast<void**>(&ace)) &&
                  ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
                  ::EqualSid(&ace->SidStart, reinterpret_cast<TOKEN_USER*>(info)->User.Sid);
    }
  }
  if (directory) return userAlone ? 0700 : 0755;
  return userAlone ? 0600 : 0644;
}

bool IsOpenDescriptor(int fd) {
  return ::_get_osfhandle(fd) != -1;
}

}  // namespace testsupport
