/*
 * Maps Windows error codes to errno values, so failures are reported through std::generic_category
 * with POSIX wording. ErrnoOf holds the table. OpenErrnoOf refines access-denied for directories
 * before falling back to ErrnoOf, and SystemError and LastError wrap the result in
 * std::system_error.
 */
#include "support/errno_win32.hpp"

#include <windows.h>

#include <cerrno>

namespace support::win32 {

int ErrnoOf(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    // A pipe whose reader has gone: ERROR_NO_DATA is what Windows says to the
    // writer of an anonymous pipe; the C runtime would call it EINVAL.
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    // Any code not listed maps to EIO, and that includes zero.
    default:
      return EIO;
  }
}

int OpenErrnoOf(unsigned long error, const std::wstring& path) {
  if (error == ERROR_ACCESS_DENIED) {
    // When the attributes cannot be read, the check is skipped, so the path gets the plain
    // mapping, EACCES.
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  }
  return ErrnoOf(error);
}

std::system_error SystemError(unsigned long error, const std::string& what) {
  return std::system_error(ErrnoOf(error), std::generic_category(), what);
}

std::system_error LastError(const std::string& what) {
  // GetLastError reflects the most recent failing call on this thread, so LastError must be called
  // before anything else can overwrite it.
  return SystemError(::GetLastError(), what);
}

}  // namespace support::win32
