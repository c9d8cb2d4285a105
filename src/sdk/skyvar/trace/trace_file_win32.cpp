#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <memory>
#include <string>

#include "sdk/common/file_helpers/owner_only_win32.hpp"
#include "sdk/skyvar/trace/trace_file.hpp"
#include "support/errno_win32.hpp"
#include "support/wide_win32.hpp"

namespace sdk::trace {

// A new trace file is the user's alone, as its 0600 is on POSIX (it holds
// requests and answers); binary, so line endings are written as the program
// wrote them; appended to; not inherited by child processes.
int OpenTraceFile(const std::string& path) {
  std::unique_ptr<file_helpers::OwnerOnly> security;
  try {
    security = std::make_unique<file_helpers::OwnerOnly>();
  } catch (...) {
    return -1;
  }
  const std::wstring wide = support::win32::Widen(path);
  HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           security->get(), OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = support::win32::OpenErrnoOf(::GetLastError(), wide);
    return -1;
  }
  int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_APPEND | _O_BINARY | _O_NOINHERIT);
  if (fd == -1) ::CloseHandle(h);
  return fd;
}

}  // namespace sdk::trace
