/*
 * Builds the shared --recent flag, which defaults to "1w" and writes into the caller's string.
 * Maps the same seven codes to calendar spans, where a month is one calendar month rather than the
 * 30 days used in kHoursBack.
 */
#include <optional>
#include <string_view>

#include "plugin/commands/analytics/analytics.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::analytics {

cli::Flag flagRecent(std::string* since) {
  return cli::StringFlag{
      .Name = "recent",
      .Usage = i18n::T("The beginning of the requested time frame.") + " " +
               i18n::T("Valid vaules are: 6h (6 hours ago), 12h, 1d (1 day ago), 1w (1 week "
                       "ago), 1m (1 month ago), 2m, 3m."),
      .Value = "1w",
      .Destination = since};
}

// Returns nullopt for any text outside the seven codes. For example, "1w" gives 7 days, "2m" gives
// 2 months and "1y" gives nullopt.
std::optional<utils::Span> calendarSpan(std::string_view code) {
  using utils::Span;
  if (code == "6h") return Span{6, Span::kHour};
  if (code == "12h") return Span{12, Span::kHour};
  if (code == "1d") return Span{1, Span::kDay};
  if (code == "1w") return Span{7, Span::kDay};
  if (code == "1m") return Span{1, Span::kMonth};
  if (code == "2m") return Span{2, Span::kMonth};
  if (code == "3m") return Span{3, Span::kMonth};
  return std::nullopt;
}

}  // namespace quarn::analytics
