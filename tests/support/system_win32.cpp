#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#include <io.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "sdk/common/file_helpers/owner_only_win32.hpp"
#include "sdk/skyvar/env.hpp"
#include "support/wide_win32.hpp"
#include "tests/support/system.hpp"

namespace testsupport {

using support::win32::Narrow;
using support::win32::Widen;

// The process's environment block, which the program reads (empty values
// included) and children inherit.
std::optional<std::string> GetEnvVar(const std::string& name) {
  if (!sdk::skyvar::HasEnv(name)) return std::nullopt;
  return sdk::skyvar::Getenv(name);
}

void SetEnvVar(const std::string& name, const std::string& value) {
  ::SetEnvironmentVariableW(Widen(name).c_str(), Widen(value).c_str());
}

void UnsetEnvVar(const std::string& name) {
  ::SetEnvironmentVariableW(Widen(name).c_str(), nullptr);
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
  // Private: every entry allows, and only the current user or the system
  // account (the operating system itself). The protection from
  // inherited entries is not asked for: Wine keeps no access lists of its own
  // but shows each file's Unix mode as such entries, unprotected.
  bool userAlone = dacl != nullptr && dacl->AceCount > 0;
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
                  (::EqualSid(&ace->SidStart, reinterpret_cast<TOKEN_USER*>(info)->User.Sid) ||
                   ::IsWellKnownSid(&ace->SidStart, WinLocalSystemSid));
    }
  }
  if (directory) return userAlone ? 0700 : 0755;
  return userAlone ? 0600 : 0644;
}

void MakeDirWithMode(const std::string& path, int mode) {
  std::unique_ptr<sdk::file_helpers::OwnerOnly> security;
  if ((mode & 077) == 0) security = std::make_unique<sdk::file_helpers::OwnerOnly>();
  if (!::CreateDirectoryW(Widen(path).c_str(), security ? security->get() : nullptr) &&
      ::GetLastError() != ERROR_ALREADY_EXISTS)
    throw std::runtime_error("cannot create " + path);
}

void WriteFileWithMode(const std::string& path, const std::string& bytes, int mode) {
  std::unique_ptr<sdk::file_helpers::OwnerOnly> security;
  if ((mode & 077) == 0) security = std::make_unique<sdk::file_helpers::OwnerOnly>();
  // A new file takes the access it is created with; an old one would keep its own.
  ::DeleteFileW(Widen(path).c_str());
  HANDLE h = ::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, security ? security->get() : nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + path);
  DWORD written = 0;
  bool ok =
      bytes.empty() || (::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size());
  ::CloseHandle(h);
  if (!ok) throw std::runtime_error("cannot write " + path);
}

bool RunsUnderWine() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool IsOpenDescriptor(int fd) {
  return ::_get_osfhandle(fd) != -1;
}

}  // namespace testsupport
