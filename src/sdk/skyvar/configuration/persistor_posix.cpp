/*
 * Takes the advisory lock beside a disk persistor's file on POSIX by opening the lock file and
 * blocking in flock until the lock is exclusive.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <system_error>

#include "sdk/skyvar/configuration/persistor.hpp"

namespace sdk::configuration {

std::shared_ptr<void> DiskPersistor::Lock() const {
  std::string path = filePath_ + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path);
  while (::flock(fd, LOCK_EX) != 0) {
    // A signal interrupting the wait retries it; any other error closes the descriptor first and
    // throws with the saved errno.
    if (errno == EINTR) continue;
    int saved = errno;
    ::close(fd);
    throw std::system_error(saved, std::generic_category(), "lock " + path);
  }
  // Closing the descriptor releases the lock.
  return std::shared_ptr<void>(new int(fd), [](void* p) {
    // The descriptor is boxed on the heap because shared_ptr<void> needs a pointer; the deleter
    // closes it and then frees the box.
    auto* held = static_cast<int*>(p);
    ::close(*held);
    delete held;
  });
}

}  // namespace sdk::configuration
