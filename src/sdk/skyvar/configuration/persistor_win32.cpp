#include <windows.h>

#include <memory>
#include <string>
#include <system_error>

#include "sdk/skyvar/configuration/persistor.hpp"
#include "support/errno_win32.hpp"
#include "support/wide_win32.hpp"

namespace sdk::configuration {

std::shared_ptr<void> DiskPersistor::Lock() const {
  std::string path = filePath_ + ".lock";
  const std::wstring wide = support::win32::Widen(path);
  // A new lock file takes the access list of the configuration directory,
  // which is the user's alone.
  HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  // Failures in the POSIX words every other file error uses.
  if (h == INVALID_HANDLE_VALUE)
    throw std::system_error(support::win32::OpenErrnoOf(::GetLastError(), wide), std::generic_category(),
                            "open " + path);
  // The whole range, exclusive; waits for the process that holds it.
  OVERLAPPED at{};
  if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &at)) {
    DWORD error = ::GetLastError();
    ::CloseHandle(h);
    throw support::win32::SystemError(error, "lock " + path);
  }
  // Closing the handle releases the lock; unlocking first releases it at once.
  return std::shared_ptr<void>(h, [](void* held) {
    OVERLAPPED range{};
    ::UnlockFileEx(held, 0, MAXDWORD, MAXDWORD, &range);
    ::CloseHandle(held);
  });
}

}  // namespace sdk::configuration
