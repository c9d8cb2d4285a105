#pragma once

#include <array>
#include <streambuf>

namespace sdk::plugin {

/// An output stream buffer over a Windows file handle (a pipe, a file): the
/// bytes go out as written, without the C runtime between, and a failed
/// write fails the stream with errno holding the POSIX value, as a failed
/// write to standard output does on Linux (EPIPE for a reader that has gone,
/// which the C runtime would call EINVAL; ENOSPC for a full disk).
class HandleBuffer : public std::streambuf {
 public:
  explicit HandleBuffer(void* handle);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  /// Writes out what the buffer holds; false (errno set) when that fails.
  bool Drain();

  void* handle_;
  std::array<char, 64 * 1024> buffer_;
};

}  // namespace sdk::plugin
