#pragma once

#include <optional>
#include <string>

// The few system calls the test helpers need, for POSIX (system_posix.cpp)
// and Windows (system_win32.cpp), texts in UTF-8.
namespace testsupport {

/// The variable's value; nothing when it is unset.
std::optional<std::string> GetEnvVar(const std::string& name);
/// Sets the variable; an empty value is kept as an empty variable.
void SetEnvVar(const std::string& name, const std::string& value);
void UnsetEnvVar(const std::string& name);

/// Creates a fresh directory under the system's temporary directory whose
/// name starts with `prefix`, and returns its path.
std::string MakeTempDir(const std::string& prefix);

/// The path's permission bits (links followed); -1 when it cannot be
/// examined. On Windows, where files have access lists instead, a private
/// file (its list grants the current user alone, beside the system account)
/// reads as 0600 and a private directory as 0700; any other reads as 0644 or
/// 0755.
int FileMode(const std::string& path);

/// Creates the directory (its parent exists) with that mode; on Windows a
/// mode that grants group and others nothing makes it private, as FileMode
/// reads it, and any other leaves the inherited access.
void MakeDirWithMode(const std::string& path, int mode);
/// Writes the file whole with those bytes and that mode, the way
/// MakeDirWithMode gives a directory its mode.
void WriteFileWithMode(const std::string& path, const std::string& bytes, int mode);

/// Whether the process runs under Wine, which keeps no access lists of its
/// own: it shows each file's Unix mode as a list instead (the system account,
/// the owner, everyone when others may read), and changing the list of an
/// existing file changes nothing. Tests of exact access lists skip there.
bool RunsUnderWine();

/// Whether the descriptor is open.
bool IsOpenDescriptor(int fd);

}  // namespace testsupport
