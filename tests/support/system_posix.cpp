/*
 * POSIX versions of the system.hpp helpers: the C library for the environment, mkdtemp for
 * temporary directories, and std::filesystem for modes.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tests/support/system.hpp"

namespace testsupport {

std::optional<std::string> GetEnvVar(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void SetEnvVar(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnvVar(const std::string& name) {
  ::unsetenv(name.c_str());
}

std::string MakeTempDir(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  const char* made = ::mkdtemp(buf.data());
  // mkdtemp replaces the six Xs in place and returns null on failure, which reaches the caller as
  // an empty path.
  return made ? made : "";
}

int FileMode(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -1;
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
  return static_cast<int>(st.st_mode & 07777);
}

void MakeDirWithMode(const std::string& path, int mode) {
  std::filesystem::create_directory(path);
  // Setting the mode after creation replaces the bits outright, so the umask cannot trim them.
  std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode));
}

void WriteFileWithMode(const std::string& path, const std::string& bytes, int mode) {
  {
    // The stream closes at the end of this block, before the mode is set.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
  }
  std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode));
}

bool RunsUnderWine() {
  // POSIX builds never run under Wine.
  return false;
}

bool IsOpenDescriptor(int fd) {
  // fcntl with F_GETFD returns -1 for a descriptor that is not open.
  return ::fcntl(fd, F_GETFD) != -1;
}

}  // namespace testsupport
