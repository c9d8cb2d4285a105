#pragma once

#include <string>
#include <system_error>

// Windows reports a failure as an error code of its own, whose text is in the
// user's language and the ANSI code page. The program reports it with the
// POSIX words the Linux build uses ("Permission denied"), so both builds say
// the same for the same failure and callers test one set of codes.
namespace support::win32 {

/// The errno value for a Windows error code; EIO for one without a counterpart.
int ErrnoOf(unsigned long error);

/// The errno value for a failed open of `path`: EISDIR for a directory,
/// which Windows refuses to open as a file with "access denied" where POSIX
/// says "Is a directory"; otherwise ErrnoOf(error).
int OpenErrnoOf(unsigned long error, const std::wstring& path);

/// A generic-category std::system_error for `error`: "<what>: <POSIX words>".
std::system_error SystemError(unsigned long error, const std::string& what);

/// SystemError of the calling thread's last error (GetLastError).
std::system_error LastError(const std::string& what);

}  // namespace support::win32
