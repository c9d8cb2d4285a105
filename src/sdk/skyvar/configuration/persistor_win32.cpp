#include <windows.h>

#include <memory>
#include <string>
#include <system_error>

#include "sdk/skyvar/configuration/persistor.hpp"
#include "support/wide_win32.hpp"

namespace sdk::configuration {

std::shared_ptr<void> DiskPersistor::Lock() const {
  std::string path = filePath_ + ".lock";
  // A new lock file takes the access list of the configuration directory,
  // which is the user's alone.
  HANDLE h = ::CreateFileW(support::win32::Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "open " + path);
  // The whole range, exclusive; waits for the process that holds it.
  OVERLAPPED at{};
  if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &at)) {
    DWORD error = ::GetLastError();
    ::CloseHandle(h);
    throw std::system_error(static_cast<int>(error), std::system_category(), "lock " + path);
  }
  // Closing the handle releases the lock; unlocking first releases it at once.
  return std::shared_ptr<void>(h, [](void* held) {
    OVERLAPPED range{};
    ::UnlockFileEx(held, 0, MAXDWORD, MAXDWORD, &range);
    ::CloseHandle(held);
  });
}

}  // namespace sdk::configuration
