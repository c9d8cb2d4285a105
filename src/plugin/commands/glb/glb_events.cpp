/*
 * Runs `glb-events`, which lists an instance's pool and origin health events, and converts its day
 * options to UTC. Run parses the instance and output options and rewrites --since and --until in
 * place: each local date becomes the UTC instant of that day's midnight, through DateOption and
 * locToUTC. It checks that each health filter is true, false or unset, and passes all six filter
 * values to the client, empty ones included. Before converting through the local zone, locToUTC
 * checks the text's shape and its calendar date with Digits, LeapYear and DaysIn.
 */
#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "plugin/commands/glb/glb.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/utils/time_window.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {
namespace {

using i18n::T;
using sdk::terminal::EntityNameColor;

// The digits of text[from, from + count) as a number; nullopt unless all are digits.
std::optional<int> Digits(const std::string& text, std::size_t from, std::size_t count) {
  // The caller keeps from + count within text, and locToUTC ensures this by checking the length
  // first; the callers read at most four digits, so n stays small.
  int n = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

bool LeapYear(int y) {
  // Gregorian rule: 2024 and 2000 are leap years, 1900 and 2023 are not, and year 0 counts as
  // leap.
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1 to 12, which locToUTC checks before calling; 2024-02 gives 29 and 2023-02
  // gives 28.
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// The date option as the service wants it: the start of that day in the local
// time zone, in UTC.
std::string DateOption(const std::string& value, const std::string& option) {
  std::optional<std::string> utc;
  try {
    // A day value "2018-11-26" becomes "2018-11-26 00:00:00", the start of that day; a value that
    // already holds a time fails the length check and gives nullopt.
    utc = locToUTC(value + " 00:00:00");
  } catch (const std::out_of_range&) {
    throw errors::InvalidUsageError(option + " " +
                                    T("Should be a date within the years 0000 to 9999 in UTC."));
  }
  if (!utc)
    throw errors::InvalidUsageError(option + " " +
                                    T("Should be in ISO8601 format as following: \"2018-11-26\"."));
  return *utc;
}

void CheckHealthy(const std::string& value, const std::string& option) {
  // Empty means the filter was not given; matching is exact, so "True" or "1" is rejected.
  if (!value.empty() && value != "true" && value != "false")
    throw errors::InvalidString(value, option, {"true", "false"});
}

}  // namespace

std::optional<std::string> locToUTC(const std::string& local) {
  // "2006-01-02 15:04:05" exactly: fixed widths, these separators, nothing more.
  if (local.size() != 19 || local[4] != '-' || local[7] != '-' || local[10] != ' ' || local[13] != ':' ||
      local[16] != ':')
    return std::nullopt;
  // The fields sit at fixed offsets (year 0-3, month 5-6, day 8-9, hour 11-12, minute 14-15,
  // second 17-18). A sign or a space in any field fails Digits, so "+018-11-26 00:00:00" is
  // rejected.
  auto year = Digits(local, 0, 4), month = Digits(local, 5, 2), day = Digits(local, 8, 2);
  auto hour = Digits(local, 11, 2), minute = Digits(local, 14, 2), second = Digits(local, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The checks follow the calendar, so "2018-02-30" and "2023-02-29" are rejected while
  // "2024-02-29" passes. The month is checked before DaysIn uses it, and second 60 is refused.
  if (*month < 1 || *month > 12 || *day < 1 || *day > DaysIn(*year, *month) || *hour > 23 || *minute > 59 ||
      *second > 59)
    return std::nullopt;

  // The local zone the analytics windows use, so TZ reads alike on every platform.
  const utils::TimeZone& zone = utils::LocalZone();
  // The wall-clock fields become a count of seconds through the zone's offset rules; "2018-11-26
  // 00:00:00" under TZ=CST-8 lands eight hours earlier in UTC.
  const std::int64_t at = zone.FromLocal({*year, *month, *day, *hour, *minute, *second});
  // Whole seconds all the way: a count of nanoseconds would not hold years
  // before 1678 or after 2261.
  auto utc = utils::UTCSeconds(at);
  if (!utc) throw std::out_of_range("the time " + local + " falls outside the years 0000 to 9999 in UTC");
  // The text ends in "Z"; the example above gives "2018-11-25T16:00:00Z".
  return utc;
}

std::string healthyUsage(const std::string& object) {
  // The valid values go on a second line that starts 28 spaces in, so that it continues beneath
  // the option's usage text.
  return T("If true, filter events where the '{{.Object}}' status is healthy, if false, filter events where "
           "the '{{.Object}}' status is unhealthy.",
           {{"Object", object}}) +
         "\n" + std::string(28, ' ') + constant::ValidValuesForKeyInString("", {"true", "false"});
}

std::string_view glbEvents::CommandName() const {
  return "glb-events";
}

command::CommandMetadata glbEvents::GetMetadata() {
  // Each Destination points at a member, so the parser writes option values straight into since,
  // until and the filters that Run reads. A name such as "s, since" also gives the short form -s.
  std::vector<cli::Flag> flags = {
      cli::StringFlag{
          .Name = "s, since",
          .Usage = T("Start date requesting data period in the ISO8601 format. For example \"2018-11-26\"."),
          .Destination = &since},
      cli::StringFlag{
          .Name = "u, until",
          .Usage = T("End date requesting data period in the ISO8601 format. For example \"2018-11-28\"."),
          .Destination = &until},
      cli::StringFlag{.Name = "origin-name",
                      .Usage = T("The name for the origin to filter for."),
                      .Destination = &originName},
      cli::StringFlag{
          .Name = "pool-name", .Usage = T("The name for the pool to filter for."), .Destination = &poolName},
      cli::StringFlag{
          .Name = "origin-healthy", .Usage = healthyUsage("origin"), .Destination = &originHealthy},
      cli::StringFlag{.Name = "pool-healthy", .Usage = healthyUsage("pool"), .Destination = &poolHealthy},
      FlagInstance(),
      FlagOutput(),
  };
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .Description = T("List status changes from origins connected to a glb monitor."),
      .Usage =
          std::vector<std::string>{
              "[-s, --since START_DATE] [-u, --until END_DATE] [--origin-name ORIGIN_NAME] [--pool-name "
              "POOL_NAME],\n\t\t\t [--origin-healthy (true | false)] [--pool-healthy (true | false)]",
              constant::USAGE_INSTANCE,
              constant::USAGE_OUTPUT,
          },
      .Flags = std::move(flags),
  };
}

void glbEvents::Run(cli::Context&) {
  ParseOptionsInstanceAndOutput();
  // Dates are checked before the health filters, so a bad date is the error reported.
  if (!since.empty()) since = DateOption(since, "--since");
  if (!until.empty()) until = DateOption(until, "--until");
  // The health filters stay as the text "true", "false" or empty and are sent that way.
  CheckHealthy(originHealthy, "--origin-healthy");
  CheckHealthy(poolHealthy, "--pool-healthy");
  Say(T("Getting glb events for service instance '{{.Instance}}' ...",
        {{"Instance", EntityNameColor(Instance)}}));
  // since and until now hold UTC text or are empty. Empty values go to the client unchanged, as do
  // originName and poolName, which are never checked.
  auto answer =
      Client->GlbEventsGet(GetCrn(), since, until, originName, poolName, originHealthy, poolHealthy);
  Ok();
  Show(answer);
}

}  // namespace quarn::glb
