#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "sdk/plugin/handle_buffer_win32.hpp"
#include "sdk/plugin/process.hpp"
#include "sdk/skyvar/terminal/console_colors.hpp"
#include "support/wide_win32.hpp"

namespace sdk::plugin {
namespace {

// The console's settings as the program found them, put back when it ends.
UINT savedOutputCodePage = 0;
HANDLE consoleOut = INVALID_HANDLE_VALUE;
DWORD savedOutputMode = 0;
bool outputModeChanged = false;

void RestoreConsole() {
  if (savedOutputCodePage != 0) ::SetConsoleOutputCP(savedOutputCodePage);
  if (outputModeChanged) ::SetConsoleMode(consoleOut, savedOutputMode);
}

// The standard output on a console that cannot interpret colour sequences:
// text goes out as it is, each sequence becomes the console's text attributes.
class ConsoleColorBuffer : public std::streambuf {
 public:
  explicit ConsoleColorBuffer(HANDLE console)
      : console_(console),
        splitter_([this](std::string_view text) { WriteText(text); },
                  [this](const std::vector<int>& sgr) {
                    attributes_ = terminal::ConsoleAttributes(attributes_, original_, sgr);
                    ::SetConsoleTextAttribute(console_, attributes_);
                  }) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(console, &info)) original_ = info.wAttributes;
    attributes_ = original_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    splitter_.Write(std::string_view(&ch, 1));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    splitter_.Write(std::string_view(s, static_cast<std::size_t>(n)));
    return n;
  }

 private:
  void WriteText(std::string_view text) {
    while (!text.empty()) {
      DWORD written = 0;
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
      if (!::WriteFile(console_, text.data(), chunk, &written, nullptr) || written == 0) return;
      text.remove_prefix(written);
    }
  }

  HANDLE console_;
  WORD original_ = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  WORD attributes_ = original_;
  terminal::AnsiSplitter splitter_;
};

bool IsConsole(HANDLE h) {
  DWORD mode;
  return h != INVALID_HANDLE_VALUE && h != nullptr && ::GetConsoleMode(h, &mode);
}

}  // namespace

void PrepareStandardStreams() {
  // The C runtime's text mode would turn every "\n" into "\r\n".
  for (FILE* stream : {stdin, stdout, stderr}) ::_setmode(::_fileno(stream), _O_BINARY);

  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  if (out != INVALID_HANDLE_VALUE && out != nullptr && !IsConsole(out)) {
    // A pipe or a file: written through the handle, so a failed write is
    // told in the Linux build's words. Never freed: the C++ runtime flushes
    // std::cout after every static object has gone.
    static HandleBuffer* const buffer = new HandleBuffer(out);
    std::cout.rdbuf(buffer);
  }
  if (!IsConsole(out) && !IsConsole(err)) return;
  // The program's texts are UTF-8.
  UINT codePage = ::GetConsoleOutputCP();
  if (codePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) savedOutputCodePage = codePage;
  if (IsConsole(out)) {
    DWORD mode = 0;
    ::GetConsoleMode(out, &mode);
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
      if (::SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        consoleOut = out;
        savedOutputMode = mode;
        outputModeChanged = true;
      } else {
        // An older console: colours through text attributes.
        static ConsoleColorBuffer buffer(out);
        std::cout.flush();
        std::cout.rdbuf(&buffer);
      }
    }
  }
  std::atexit(RestoreConsole);
}

std::vector<std::string> ProcessArguments(int, const char* const*) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(support::win32::Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

}  // namespace sdk::plugin
