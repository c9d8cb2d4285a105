#pragma once

#include <cerrno>
#include <memory>
#include <mutex>
#include <ostream>
#include <string_view>

#include "sdk/skyvar/terminal/output_state.hpp"

namespace sdk::terminal::detail {

/// An output stream shared by a UI and the tables and questions it makes. Each
/// Write puts its text out in one piece under the lock, so a line written from
/// a concurrent task is never split by another task's line.
class SharedWriter {
 public:
  explicit SharedWriter(std::ostream& out) : out_(out) {}
  SharedWriter(const SharedWriter&) = delete;
  SharedWriter& operator=(const SharedWriter&) = delete;

  /// Writes and flushes `text`. A failed write does not stop later writes;
  /// it is remembered on the stream (see WriteError), so the run can end
  /// with a failure status.
  void Write(std::string_view text) {
    std::lock_guard lock(mu_);
    errno = 0;
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    NoteWritten(out_, text);
    out_.flush();
    if (!out_) MarkWriteFailed(out_, errno);
    out_.clear();
  }

  std::ostream& stream() { return out_; }

 private:
  std::ostream& out_;
  std::mutex mu_;
};

}  // namespace sdk::terminal::detail
