#pragma once
// TEMPORARY until the terminal package lands; replaced by sdk::terminal.
#include <string>
namespace quarn::pending {
inline std::string EntityNameColor(std::string s) {
  return s;
}
inline std::string CommandColor(std::string s) {
  return s;
}
}  // namespace quarn::pending
