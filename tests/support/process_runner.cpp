#include "tests/support/process_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// How long to wait for the streams to close once the program has ended or its
// process group is killed: what the program wrote is in the pipes by then, and
// a descendant that left the group may hold them open for ever (Wine's own
// services, which the first program under a new Wine server starts, each in a
// session of its own, keep that program's standard error).
constexpr auto kDrainLimit = std::chrono::seconds(2);

std::system_error SystemError(int code, const std::string& what) {
  return std::system_error(code, std::generic_category(), what);
}

class Fd {
 public:
  Fd() = default;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw SystemError(errno, "pipe2");
    read.Reset(fds[0]);
    write.Reset(fds[1]);
  }
};

void SetNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Writing to a child that stopped reading must not kill the test process, so
// SIGPIPE is held back for this thread and any pending one discarded.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t size) {
  sigset_t pipe_set, old;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old);
  ssize_t n = ::write(fd, data, size);
  int saved = errno;
  if (n < 0 && saved == EPIPE) {
    timespec zero{0, 0};
    while (sigtimedwait(&pipe_set, nullptr, &zero) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return n;
}

// Reads what is there; false at end of stream.
bool Drain(Fd& fd, std::string& into) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    fd.Close();
    return false;
  }
}

class SpawnSetup {
 public:
  SpawnSetup(int in, int out, int err) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_adddup2(&actions_, in, 0);
    posix_spawn_file_actions_adddup2(&actions_, out, 1);
    posix_spawn_file_actions_adddup2(&actions_, err, 2);
    // The test process holds sockets of the fake service and more; the child gets none of them.
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    posix_spawnattr_init(&attr_);
    // Dispositions and the mask are inherited across exec; the child starts as
    // from a shell instead (the fake service's library ignores SIGPIPE here).
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setpgroup(&attr_, 0);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

int Millis(Clock::duration d) {
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
  return static_cast<int>(std::max<decltype(ms)>(0, ms));
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const ProcessResult& result) {
  os << "exit status " << result.exit_status;
  if (result.signal) os << ", signal " << result.signal;
  if (result.timed_out) os << ", timed out";
  return os << "\n--- stdout ---\n" << result.out << "\n--- stderr ---\n" << result.err << "\n---";
}

ProcessResult RunProcess(const ProcessSpec& spec) {
  std::vector<std::string> env_strings;
  for (const auto& [name, value] : spec.env) env_strings.push_back(name + "=" + value);
  if (!spec.env.count("PATH")) {
    const char* path = std::getenv("PATH");
    env_strings.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
  }
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_strings{spec.program};
  arg_strings.insert(arg_strings.end(), spec.args.begin(), spec.args.end());
  std::vector<char*> argv;
  for (auto& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  Pipe in, out, err;
  pid_t pid;
  {
    SpawnSetup setup(in.read.get(), out.write.get(), err.write.get());
    int rc =
        ::posix_spawn(&pid, spec.program.c_str(), setup.actions(), setup.attr(), argv.data(), envp.data());
    if (rc != 0) throw SystemError(rc, "cannot start " + spec.program);
  }
  in.read.Close();
  out.write.Close();
  err.write.Close();
  SetNonBlocking(in.write.get());
  SetNonBlocking(out.read.get());
  SetNonBlocking(err.read.get());

  // Readable once the program has ended, which the streams need not tell.
  Fd ended;
  // By number: this C library's header declares the call without C linkage.
  ended.Reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  if (!ended.open()) {
    int error = errno;
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    throw SystemError(error, "pidfd_open");
  }

  ProcessResult result;
  size_t written = 0;
  if (spec.stdin_text.empty()) in.write.Close();
  const auto deadline = Clock::now() + spec.timeout;
  // Until the deadline; then, once the program has ended or been killed, a
  // short drain of what is left in the pipes.
  auto until = deadline;
  bool draining = false;
  auto drain = [&] {
    in.write.Close();
    ended.Close();
    if (!draining) until = Clock::now() + kDrainLimit;
    draining = true;
  };
  auto kill_group = [&] {
    ::kill(-pid, SIGKILL);
    result.timed_out = true;
    drain();
  };

  while (out.read.open() || err.read.open()) {
    pollfd fds[4];
    nfds_t count = 0;
    auto watch = [&](Fd& fd, short events) {
      if (fd.open()) fds[count++] = {fd.get(), events, 0};
    };
    watch(out.read, POLLIN);
    watch(err.read, POLLIN);
    watch(in.write, POLLOUT);
    watch(ended, POLLIN);
    int ready = ::poll(fds, count, Millis(until - Clock::now()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) throw SystemError(errno, "poll");
    if (ready == 0) {
      if (draining) break;
      kill_group();
      continue;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == out.read.get()) {
        Drain(out.read, result.out);
      } else if (fds[i].fd == err.read.get()) {
        Drain(err.read, result.err);
      } else if (fds[i].fd == in.write.get()) {
        ssize_t n = WriteWithoutSigpipe(in.write.get(), spec.stdin_text.data() + written,
                                        spec.stdin_text.size() - written);
        if (n > 0) written += static_cast<size_t>(n);
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == spec.stdin_text.size())
          in.write.Close();
      } else if (fds[i].fd == ended.get()) {
        drain();
      }
    }
  }
  in.write.Close();

  // The streams are closed; the child may still run (it may have closed them itself).
  int status = 0;
  rusage usage{};
  for (;;) {
    pid_t done = ::wait4(pid, &status, result.timed_out ? 0 : WNOHANG, &usage);
    if (done == pid) break;
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) throw SystemError(errno, "wait4");
    if (Clock::now() >= deadline)
      kill_group();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.peak_rss_kib = usage.ru_maxrss;
  return result;
}

}  // namespace testsupport
