#pragma once

#include <string>
#include <sys/types.h>

namespace sdk::file_helpers {

/// Whether the path can be examined (file or directory); false on any failure.
bool FileExists(const std::string& path);

/// The whole file; throws std::system_error (ENOENT for a missing file).
std::string ReadFile(const std::string& path);

/// Writes `bytes` to a new temporary file beside `path` with permission
/// `mode`, flushes it and renames it over `path`, so readers see the old file
/// or the new one, never a part. The directory must exist. Throws
/// std::system_error; on failure `path` is untouched and no temporary remains.
void WriteFileAtomic(const std::string& path, const std::string& bytes, mode_t mode = 0600);

/// Creates `dir` and its missing parents with permission `mode`; an existing
/// directory is no error. Throws std::system_error.
void MakeDirs(const std::string& dir, mode_t mode = 0700);

/// The path elements joined with "/", empty elements dropped, cleaned
/// lexically ("." and ".." resolved, no doubled separators).
std::string JoinPath(std::initializer_list<std::string> elements);

}  // namespace sdk::file_helpers
