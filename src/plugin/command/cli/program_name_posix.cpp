/*
 * Names the program after the file that /proc/self/exe links to, or "quarnline" when the link
 * can't be read.
 */
#include <filesystem>
#include <system_error>

#include "plugin/command/cli/app.hpp"

namespace quarn::cli {

std::string ProgramName() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || path.filename().empty()) return "quarnline";
  return path.filename().string();
}

}  // namespace quarn::cli
