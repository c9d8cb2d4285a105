#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "plugin/utils/time_window.hpp"

namespace quarn::utils {

/// A zone written as a POSIX TZ rule: "UTC0", "CST-8", "EST5EDT",
/// "CET-1CEST,M3.5.0,M10.5.0/3", "<+0330>-3:30". The offset is hours west of
/// UTC; the daylight offset defaults to one hour ahead of standard time; the
/// change dates are Mm.w.d (week 5: the last), Jn (1-365, no 29 February) or
/// n (0-365), each with an optional /time (default 02:00:00, -167 to 167
/// hours), and default to the United States rules (M3.2.0,M11.1.0) as the GNU
/// C library's do. Nothing for a text that is no such rule (an IANA name such
/// as "Europe/Berlin", a ":"-prefixed file name, a malformed rule).
std::unique_ptr<TimeZone> ParsePosixZone(std::string_view rule);

}  // namespace quarn::utils
