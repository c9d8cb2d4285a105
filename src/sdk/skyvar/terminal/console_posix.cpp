#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

#include "sdk/skyvar/terminal/console.hpp"

namespace sdk::terminal {
namespace {

// What the interrupt handler needs, set before it is installed.
struct termios savedMode;
volatile std::sig_atomic_t savedFd = -1;

// Async-signal-safe: tcsetattr and _exit only. Everything the program wrote
// before the question was flushed by then, so nothing is lost by _exit.
extern "C" void RestoreAndExit(int) {
  ::tcsetattr(savedFd, TCSANOW, &savedMode);
  ::_exit(2);
}

[[noreturn]] void ThrowErrno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Puts the terminal back and the previous interrupt handling with it, however
// the read ends.
class EchoOff {
 public:
  EchoOff(int fd, const struct termios& saved) : fd_(fd), saved_(saved) {
    savedMode = saved;
    savedFd = fd;
    struct sigaction action {};
    action.sa_handler = RestoreAndExit;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous_);

    struct termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON | ISIG;
    quiet.c_iflag |= ICRNL;
    if (::tcsetattr(fd, TCSANOW, &quiet) != 0) {
      int saved_errno = errno;
      ::sigaction(SIGINT, &previous_, nullptr);
      errno = saved_errno;
      ThrowErrno("tcsetattr");
    }
  }
  ~EchoOff() {
    ::tcsetattr(fd_, TCSANOW, &saved_);
    ::sigaction(SIGINT, &previous_, nullptr);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  struct termios saved_;
  struct sigaction previous_ {};
};

}  // namespace

bool IsTerminal(int fd) {
  return ::isatty(fd) == 1;
}

bool SameTerminal(int a, int b) {
  struct stat first {};
  struct stat second {};
  return IsTerminal(a) && IsTerminal(b) && ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 &&
         first.st_rdev == second.st_rdev;
}

std::string ReadPassword(int fd) {
  struct termios saved {};
  if (::tcgetattr(fd, &saved) != 0) ThrowErrno("tcgetattr");
  EchoOff quiet(fd, saved);
  std::string line;
  for (;;) {
    char c;
    auto n = ::read(fd, &c, 1);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("read");
    }
    if (n == 0) {
      if (line.empty()) throw std::runtime_error("EOF");
      break;
    }
    if (c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void IgnoreBrokenPipe() {
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace sdk::terminal
