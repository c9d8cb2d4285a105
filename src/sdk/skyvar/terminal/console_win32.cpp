#include <io.h>
#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <system_error>

#include "sdk/skyvar/terminal/console.hpp"
#include "support/errno_win32.hpp"
#include "support/wide_win32.hpp"

namespace sdk::terminal {
namespace {

// What the interrupt handler needs, set before it is installed.
std::atomic<HANDLE> savedConsole{INVALID_HANDLE_VALUE};
std::atomic<DWORD> savedMode{0};
std::atomic<bool> interrupted{false};

// Windows runs it on a thread of its own when Ctrl-C or Ctrl-Break arrives.
BOOL WINAPI RestoreAndExit(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  interrupted = true;
  ::SetConsoleMode(savedConsole.load(), savedMode.load());
  ::ExitProcess(2);
}

[[noreturn]] void ThrowLastError(const char* what) {
  throw support::win32::LastError(what);
}

HANDLE ConsoleOf(int fd) {
  intptr_t h = ::_get_osfhandle(fd);
  return h == -1 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(h);
}

// Puts the console back and the previous interrupt handling with it, however
// the read ends.
class EchoOff {
 public:
  EchoOff(HANDLE console, DWORD saved) : console_(console), saved_(saved) {
    savedConsole = console;
    savedMode = saved;
    ::SetConsoleCtrlHandler(RestoreAndExit, TRUE);
    DWORD quiet =
        (saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT;
    if (!::SetConsoleMode(console, quiet)) {
      DWORD error = ::GetLastError();
      ::SetConsoleCtrlHandler(RestoreAndExit, FALSE);
      ::SetLastError(error);
      ThrowLastError("SetConsoleMode");
    }
  }
  ~EchoOff() {
    ::SetConsoleMode(console_, saved_);
    ::SetConsoleCtrlHandler(RestoreAndExit, FALSE);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  HANDLE console_;
  DWORD saved_;
};

}  // namespace

bool IsTerminal(int fd) {
  DWORD mode;
  HANDLE h = ConsoleOf(fd);
  return h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode) != 0;
}

// A process has one console at most: two descriptors on a console are on the same one.
bool SameTerminal(int a, int b) {
  return IsTerminal(a) && IsTerminal(b);
}

std::string ReadPassword(int fd) {
  HANDLE console = ConsoleOf(fd);
  DWORD saved = 0;
  if (!::GetConsoleMode(console, &saved)) ThrowLastError("GetConsoleMode");
  std::wstring line;
  {
    EchoOff quiet(console, saved);
    for (;;) {
      wchar_t buf[256];
      DWORD n = 0;
      if (!::ReadConsoleW(console, buf, static_cast<DWORD>(std::size(buf)), &n, nullptr)) {
        // Ctrl-C ends the read before its handler has ended the process;
        // give the handler the time to finish.
        if (::GetLastError() == ERROR_OPERATION_ABORTED)
          for (int i = 0; i < 100 && !interrupted; ++i) ::Sleep(10);
        if (interrupted) ::Sleep(INFINITE);
        ThrowLastError("ReadConsole");
      }
      if (n == 0) {
        if (line.empty()) throw std::runtime_error("EOF");
        break;
      }
      line.append(buf, n);
      if (line.back() == L'\n') {
        line.pop_back();
        break;
      }
    }
  }
  if (!line.empty() && line.back() == L'\r') line.pop_back();
  return support::win32::Narrow(line);
}

// Windows has no broken-pipe signal: a write to a pipe whose reader has gone
// fails with an error, which the output state reports.
void IgnoreBrokenPipe() {}

}  // namespace sdk::terminal
