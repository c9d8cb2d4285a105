#include "plugin/api/path.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace quarn::api {
namespace {

bool KeptInSegment(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~$&+:=@").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string PathSegment(std::string_view id) {
  bool onlyDots = id.find_first_not_of('.') == std::string_view::npos;
  std::string out;
  out.reserve(id.size());
  for (unsigned char c : id) {
    if (KeptInSegment(c) && !(onlyDots && c == '.'))
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

PathArg::PathArg(SubPath sub) {
  std::string_view rest = sub.text;
  while (true) {
    auto slash = rest.find('/');
    encoded_ += PathSegment(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    encoded_ += '/';
    rest.remove_prefix(slash + 1);
  }
}

std::string Path(std::string_view format, std::string_view crn, std::initializer_list<PathArg> args) {
  std::string out;
  auto next = args.begin();
  bool crnPlaced = false;
  size_t pos = 0;
  while (true) {
    auto mark = format.find("%s", pos);
    out.append(format.substr(pos, mark == std::string_view::npos ? mark : mark - pos));
    if (mark == std::string_view::npos) break;
    if (!crnPlaced) {
      out.append(crn);
      crnPlaced = true;
    } else if (next != args.end()) {
      out += (next++)->encoded();
    } else {
      throw std::logic_error(fmt::format("path \"{}\": more placeholders than values", format));
    }
    pos = mark + 2;
  }
  if (!crnPlaced || next != args.end())
    throw std::logic_error(fmt::format("path \"{}\": more values than placeholders", format));
  return out;
}

}  // namespace quarn::api
