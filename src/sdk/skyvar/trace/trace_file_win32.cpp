#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "sdk/skyvar/trace/trace_file.hpp"
#include "support/wide_win32.hpp"

namespace sdk::trace {

// Binary, so line endings are written as the program wrote them; not
// inherited by child processes.
int OpenTraceFile(const std::string& path) {
  return ::_wopen(support::win32::Widen(path).c_str(),
                  _O_RDWR | _O_CREAT | _O_APPEND | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

}  // namespace sdk::trace
