/*
 * Names the program after its own executable's file stem, or "quarnline" when the path can't be
 * read. The path buffer starts at MAX_PATH and grows until the whole path fits.
 */
#include <windows.h>

#include <filesystem>
#include <string>

#include "plugin/command/cli/app.hpp"
#include "support/wide_win32.hpp"

namespace quarn::cli {

std::string ProgramName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return "quarnline";
    // A count equal to the buffer size means the path was cut short, so the buffer is doubled and
    // the call retried.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  // The name without ".exe", as the Linux build shows it.
  auto name = std::filesystem::path(path).stem().wstring();
  return name.empty() ? "quarnline" : support::win32::Narrow(name);
}

}  // namespace quarn::cli
