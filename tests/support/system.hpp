#pragma once

#include <optional>
#include <string>

// The few system calls the test helpers need, for POSIX (system_posix.cpp)
// and Windows (system_win32.cpp), texts in UTF-8.
namespace testsupport {

/// The variable's value; nothing when it is unset.
std::optional<std::string> GetEnvVar(const std::string& name);
/// Sets the variable (on Windows an empty value unsets it: Windows holds no
/// empty variables).
void SetEnvVar(const std::string& name, const std::string& value);
void UnsetEnvVar(const std::string& name);

/// Creates a fresh directory under the system's temporary directory whose
/// name starts with `prefix`, and returns its path.
std::string MakeTempDir(const std::string& prefix);

/// The path's permission bits (links followed); -1 when it cannot be
/// examined. On Windows, where files have access lists instead, a private
/// file (its list grants the current user alone, inheriting nothing) reads as
/// 0600 and a private directory as 0700; any other reads as 0644 or 0755.
int FileMode(const std::string& path);

/// Whether the descriptor is open.
bool IsOpenDescriptor(int fd);

}  // namespace testsupport
