#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/trace/trace.hpp"
#include "sdk/skyvar/trace/trace_file.hpp"
#include "support/ascii.hpp"

namespace sdk::trace {
namespace {

// Writes each message with one write call under a lock, so the dumps of
// concurrent requests interleave only between whole messages.
class LoggerImpl : public PrinterCloser {
 public:
  // `owned` says whether Close releases the descriptor; the standard error
  // stream is never owned, so closing the trace leaves it usable.
  LoggerImpl(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~LoggerImpl() override {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }

  void Print(std::string_view message) override {
    std::string line(message);
    if (line.empty() || line.back() != '\n') line += '\n';
    std::lock_guard lock(mu_);
    // Write errors are ignored: a trace must never stop the command.
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0 && fd_ >= 0) {
      ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= static_cast<size_t>(n);
    }
  }

  void Close() override {
    std::lock_guard lock(mu_);
    if (!owned_ || fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw std::system_error(errno, std::generic_category(), "close trace file");
  }

 private:
  std::mutex mu_;
  int fd_;
  bool owned_;
};

using support::Lower;

std::mutex& LoggerMutex() {
  static std::mutex mu;
  return mu;
}

std::shared_ptr<Printer>& Current() {
  static std::shared_ptr<Printer> logger = std::make_shared<NullLogger>();
  return logger;
}

}  // namespace

std::shared_ptr<Printer> Logger() {
  std::lock_guard lock(LoggerMutex());
  return Current();
}

void SetLogger(std::shared_ptr<Printer> logger) {
  if (!logger) logger = std::make_shared<NullLogger>();
  std::lock_guard lock(LoggerMutex());
  Current() = std::move(logger);
}

std::shared_ptr<Printer> NewLogger(const std::string& setting) {
  auto lowered = Lower(setting);
  if (lowered.empty() || lowered == "false") return std::make_shared<NullLogger>();
  if (lowered == "true") return std::make_shared<LoggerImpl>(STDERR_FILENO, false);
  return NewFileLogger(setting);
}

std::shared_ptr<PrinterCloser> NewFileLogger(const std::string& path) {
  int fd = OpenTraceFile(path);
  if (fd >= 0) return std::make_shared<LoggerImpl>(fd, true);
  std::string reason = std::strerror(errno);
  auto fallback = std::make_shared<LoggerImpl>(STDERR_FILENO, false);
  fallback->Print(i18n::T("An error occurred when creating log file '{{.Path}}':\n{{.Error}}\n\n",
                          {{"Path", path}, {"Error", fmt::format("open {}: {}", path, reason)}}));
  return fallback;
}

}  // namespace sdk::trace
