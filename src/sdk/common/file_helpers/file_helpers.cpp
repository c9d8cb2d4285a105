#include "sdk/common/file_helpers/file_helpers.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace sdk::file_helpers {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Temporary files that a signal ending the process must not leave behind.
// Each slot holds the path of one live ReplacementFile (which owns the text).
constexpr int kPendingSlots = 16;
std::atomic<const char*> pending[kPendingSlots];

// Async-signal-safe: unlink, signal and raise only.
extern "C" void RemovePendingAndResignal(int sig) {
  for (auto& slot : pending)
    if (const char* path = slot.load()) ::unlink(path);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallCleanupHandlers() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0) continue;
    // A signal ignored when the program started stays ignored (a background job's interrupt).
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemovePendingAndResignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  }
}

int RegisterPending(const char* path) {
  static std::once_flag once;
  std::call_once(once, InstallCleanupHandlers);
  for (int i = 0; i < kPendingSlots; ++i) {
    const char* empty = nullptr;
    if (pending[i].compare_exchange_strong(empty, path)) return i;
  }
  return -1;
}

void UnregisterPending(int slot) {
  if (slot >= 0) pending[slot].store(nullptr);
}

// Whether `path` names a device or a process's descriptor (/dev/stdout,
// /dev/fd/63 of a process substitution), whose file must be written into.
bool IsSpecialPath(const std::string& path) {
  return path.starts_with("/dev/") || path.starts_with("/proc/");
}

void WriteAll(int fd, const std::string& bytes, const std::string& target) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("write " + target);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReadFile(const std::string& path) {
  FileReader file(path);
  file.ReadRest();
  return std::move(file.Text());
}

FileReader::FileReader(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) ThrowErrno("open " + path);
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

void FileReader::Read(std::size_t n) {
  // Straight into the text, without a buffer between: a large file is copied
  // once, and its pages are touched once. A regular file's own size (one byte
  // more, to see its end) bounds the room made, so a small file read in large
  // steps does not zero-fill pages it never uses.
  struct stat st;
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
    std::size_t size = static_cast<std::size_t>(st.st_size);
    std::size_t left = size > text_.size() ? size - text_.size() : 0;
    n = std::min(n, left + 1);
  }
  std::size_t end = text_.size() + n;
  std::size_t have = text_.size();
  text_.resize(end);
  while (have < end && !ended_) {
    ssize_t got = ::read(fd_, text_.data() + have, end - have);
    if (got < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      text_.resize(have);
      errno = saved;
      ThrowErrno("read " + path_);
    }
    if (got == 0) ended_ = true;
    have += static_cast<std::size_t>(got);
  }
  text_.resize(have);
}

void FileReader::ReadRest(std::size_t limit) {
  constexpr std::size_t kStep = 65536;
  // The size known now is read in one step; a file that grows meanwhile, or
  // one whose size says nothing (a pipe), is read on in steps.
  struct stat st;
  std::size_t rest = kStep;
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > text_.size())
    rest = static_cast<std::size_t>(st.st_size) - text_.size() + 1;
  while (!ended_ && text_.size() <= limit) {
    // One byte past the limit tells a text at the limit from a longer one.
    std::size_t room = limit - text_.size();
    Read(room < rest ? room + 1 : rest);
    rest = std::max(rest, kStep);
  }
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
  struct stat st;
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw std::system_error(EISDIR, std::generic_category(), "open " + path);
  if (IsSpecialPath(path) || (exists && !S_ISREG(st.st_mode))) {
    // Opened only on Commit: a FIFO's open waits for its reader, which may
    // not come before the download has ended. Whether it may be written is
    // known now.
    if (::access(path.c_str(), W_OK) != 0) ThrowErrno("open " + path);
    direct_ = true;
    return;
  }
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    auto resolved = std::filesystem::canonical(target_, ec);
    if (!ec) target_ = resolved.string();
  }
  if (exists) {
    mode_ = st.st_mode & 07777;
    owner_ = std::pair{st.st_uid, st.st_gid};
  } else if (mode) {
    mode_ = *mode;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = 0666 & ~mask;
  }
  std::string name = target_ + ".tmp-XXXXXX";
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) ThrowErrno("open " + path);
  temp_ = name;
  slot_ = RegisterPending(temp_.c_str());
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
  UnregisterPending(slot_);
}

void ReplacementFile::Commit(const std::string& bytes) {
  if (direct_) {
    int fd = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) ThrowErrno("open " + target_);
    try {
      WriteAll(fd, bytes, target_);
    } catch (...) {
      ::close(fd);
      throw;
    }
    if (::close(fd) != 0) ThrowErrno("close " + target_);
    committed_ = true;
    return;
  }
  if (::fchmod(fd_, mode_) != 0) ThrowErrno("chmod " + target_);
  // Only a privileged process may give a file away; for anyone else the new
  // file has the owner of the old one already.
  if (owner_) (void)::fchown(fd_, owner_->first, owner_->second);
  WriteAll(fd_, bytes, target_);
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
