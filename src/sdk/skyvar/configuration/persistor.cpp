#include "sdk/skyvar/configuration/persistor.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "sdk/common/file_helpers/file_helpers.hpp"

namespace sdk::configuration {

bool DiskPersistor::Exists() const {
  return file_helpers::FileExists(filePath_);
}

void DiskPersistor::Load(DataInterface& data) const {
  file_helpers::MakeDirs(std::filesystem::path(filePath_).parent_path().string(), 0700);
  std::string bytes;
  try {
    bytes = file_helpers::ReadFile(filePath_);
  } catch (const std::system_error& e) {
    if (e.code() != std::errc::no_such_file_or_directory) throw;
    Save(data);
    return;
  }
  data.Unmarshal(bytes);
}

void DiskPersistor::Save(const DataInterface& data) const {
  file_helpers::WriteFileAtomic(filePath_, data.Marshal(), 0600);
}

std::shared_ptr<void> DiskPersistor::Lock() const {
  std::string path = filePath_ + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path);
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int saved = errno;
    ::close(fd);
    throw std::system_error(saved, std::generic_category(), "lock " + path);
  }
  // Closing the descriptor releases the lock.
  return std::shared_ptr<void>(new int(fd), [](void* p) {
    auto* held = static_cast<int*>(p);
    ::close(*held);
    delete held;
  });
}

}  // namespace sdk::configuration
