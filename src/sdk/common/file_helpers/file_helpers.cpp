#include "sdk/common/file_helpers/file_helpers.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace sdk::file_helpers {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string ReadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno("open " + path);
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      errno = saved;
      ThrowErrno("read " + path);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

void MakeDirs(const std::string& dir, mode_t mode) {
  if (dir.empty()) return;
  std::string partial;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    partial = dir.substr(0, pos);
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) ThrowErrno("mkdir " + partial);
  }
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) ThrowErrno("stat " + dir);
  if (!S_ISDIR(st.st_mode)) throw std::system_error(ENOTDIR, std::generic_category(), "mkdir " + dir);
}

ReplacementFile::ReplacementFile(const std::string& path, std::optional<mode_t> mode) : target_(path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    auto resolved = std::filesystem::canonical(target_, ec);
    if (!ec) target_ = resolved.string();
  }
  struct stat st;
  bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw std::system_error(EISDIR, std::generic_category(), "open " + path);
  if (mode) {
    mode_ = *mode;
  } else if (exists) {
    mode_ = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = 0666 & ~mask;
  }
  std::string name = target_ + ".tmp-XXXXXX";
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) ThrowErrno("open " + path);
  temp_ = name;
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temp_.c_str());
}

void ReplacementFile::Commit(const std::string& bytes) {
  if (::fchmod(fd_, mode_) != 0) ThrowErrno("chmod " + target_);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("write " + target_);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd_) != 0) ThrowErrno("sync " + target_);
  int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) ThrowErrno("close " + target_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) ThrowErrno("rename " + target_);
  committed_ = true;
}

void WriteFileAtomic(const std::string& path, const std::string& bytes, mode_t mode) {
  ReplacementFile file(path, mode);
  file.Commit(bytes);
}

std::string JoinPath(std::initializer_list<std::string> elements) {
  std::filesystem::path joined;
  bool any = false;
  for (const auto& e : elements) {
    if (e.empty()) continue;
    joined /= e;
    any = true;
  }
  if (!any) return "";
  std::string clean = joined.lexically_normal().string();
  while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  return clean.empty() ? "." : clean;
}

}  // namespace sdk::file_helpers
