#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "sdk/plugin/write_all.hpp"

namespace sdk::plugin {

// Straight to the handle: no C runtime buffering and no line-ending
// translation between the bytes and the reader.
void writeAll(int fd, std::string_view bytes) {
  intptr_t h = ::_get_osfhandle(fd);
  if (h == -1) throw std::system_error(EBADF, std::generic_category(), "write");
  while (!bytes.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
    DWORD written = 0;
    if (!::WriteFile(reinterpret_cast<HANDLE>(h), bytes.data(), chunk, &written, nullptr))
      throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "write");
    if (written == 0) throw std::system_error(EIO, std::generic_category(), "write");
    bytes.remove_prefix(written);
  }
}

}  // namespace sdk::plugin
