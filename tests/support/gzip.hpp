#pragma once

#include <string>
#include <string_view>

namespace testsupport {

/// `text` in the gzip format, as a service sends an answer whose header
/// says "Content-Encoding: gzip".
std::string Gzip(std::string_view text);
/// `text` deflated with zlib's wrapper, or `raw` without any.
std::string Deflate(std::string_view text, bool raw = false);

}  // namespace testsupport
