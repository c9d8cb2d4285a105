#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include "sdk/plugin/handle_buffer_win32.hpp"
#include "sdk/plugin/write_all.hpp"
#include "support/errno_win32.hpp"

namespace sdk::plugin {
namespace {

// Straight to the handle: no C runtime buffering and no line-ending
// translation between the bytes and the reader. Failures in the POSIX words.
void WriteHandle(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
    DWORD written = 0;
    if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr)) throw support::win32::LastError("write");
    if (written == 0) throw std::system_error(EIO, std::generic_category(), "write");
    bytes.remove_prefix(written);
  }
}

}  // namespace

void writeAll(int fd, std::string_view bytes) {
  intptr_t h = ::_get_osfhandle(fd);
  if (h == -1) throw std::system_error(EBADF, std::generic_category(), "write");
  WriteHandle(reinterpret_cast<HANDLE>(h), bytes);
}

HandleBuffer::HandleBuffer(void* handle) : handle_(handle) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool HandleBuffer::Drain() {
  std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // What could not be written is dropped, as a C stream drops it, so later
  // writes are tried afresh.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  try {
    WriteHandle(handle_, pending);
  } catch (const std::system_error& e) {
    errno = e.code().value();
    return false;
  }
  return true;
}

HandleBuffer::int_type HandleBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize HandleBuffer::xsputn(const char* s, std::streamsize n) {
  auto room = epptr() - pptr();
  if (n <= room) {
    std::memcpy(pptr(), s, static_cast<std::size_t>(n));
    pbump(static_cast<int>(n));
    return n;
  }
  // Larger than what is left: what the buffer holds, then the text itself.
  if (!Drain()) return 0;
  try {
    WriteHandle(handle_, std::string_view(s, static_cast<std::size_t>(n)));
  } catch (const std::system_error& e) {
    errno = e.code().value();
    return 0;
  }
  return n;
}

int HandleBuffer::sync() {
  return Drain() ? 0 : -1;
}

}  // namespace sdk::plugin
