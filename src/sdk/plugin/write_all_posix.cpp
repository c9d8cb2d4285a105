#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "sdk/plugin/write_all.hpp"

namespace sdk::plugin {
namespace {

// Ignores SIGPIPE while alive, so a reader that has gone away shows up as
// EPIPE instead of killing the process without a word.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    installed_ = ::sigaction(SIGPIPE, &ignore, &saved_) == 0;
  }
  ~IgnoreSigpipe() {
    if (installed_) ::sigaction(SIGPIPE, &saved_, nullptr);
  }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction saved_ {};
  bool installed_ = false;
};

}  // namespace

void writeAll(int fd, std::string_view bytes) {
  IgnoreSigpipe guard;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) errno = EIO;  // no progress and no reason: do not spin
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A standard output inherited in non-blocking mode: wait until the
      // reader has made room.
      struct pollfd p {
        fd, POLLOUT, 0
      };
      if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
    }
    throw std::system_error(errno, std::generic_category(), "write");
  }
}

}  // namespace sdk::plugin
