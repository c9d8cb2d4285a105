#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Request paths of the service operations. An id that a user typed or a
// server sent is only ever one path segment: were it inserted raw, an id
// holding "/", "?", "#" or ".." would address another resource.
namespace quarn::api {

/// `id` as one path segment: letters, digits, "-._~" and "$&+:=@" stay, every
/// other byte becomes %XX; a segment of only dots ("." or "..") has each dot
/// written as %2E, so no server or client can fold it away.
std::string PathSegment(std::string_view id);

/// A fixed sub-path of several segments that an operation passes on (such as
/// the routing segment "latency/colos"): its "/" separators stay, each piece
/// between them is encoded as PathSegment.
struct SubPath {
  std::string_view text;
};

/// One value for a path template.
class PathArg {
 public:
  PathArg(std::string_view id) : encoded_(PathSegment(id)) {}
  PathArg(const std::string& id) : PathArg(std::string_view(id)) {}
  PathArg(const char* id) : PathArg(std::string_view(id)) {}
  PathArg(SubPath sub);

  const std::string& encoded() const { return encoded_; }

 private:
  std::string encoded_;
};

/// `format` with its "%s" placeholders filled in order: the first with the
/// instance CRN in its colon form as given (its scope segment holds a "/"),
/// the others with `args`, encoded. Throws std::logic_error when the number of
/// placeholders is not one more than the number of args.
std::string Path(std::string_view format, std::string_view crn, std::initializer_list<PathArg> args = {});

}  // namespace quarn::api
