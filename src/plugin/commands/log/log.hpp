#pragma once

#include <cstdint>
#include <string>

#include "plugin/command/base.hpp"
#include "plugin/command/posix/command.hpp"
#include "plugin/utils/time_window.hpp"

// The edge HTTP request logs of a domain (zone): for a short, recent time
// window, for one request by its ray id, or the list of available log fields.
namespace quarn::log {

// The package's texts; set by Register.
extern std::string _LOGPULL_SHORT;
extern std::string _AVAILABLE_FIELDS_USAGE;
extern std::string _RAY_ID_USAGE;
extern std::string _FIELDS_USAGE;
extern std::string _START_USAGE;
extern std::string _END_USAGE;
extern std::string _COUNT_USAGE;
extern std::string _SAMPLE_USAGE;
extern std::string _TIMESTAMPS_USAGE;
extern std::string _TIME_FORMAT;
extern std::string _END_RESTRICTION;
extern std::string _START_RESTRICTION;
extern std::string _END_LATER_THAN_START;
extern std::string _END_START_DIFF_RESTRICTION;

/// `logpull`, a command of the second (POSIX-style) model.
class LogPull : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  /// The time-window check on the clock's now (see VerifyAt).
  void Verify();
  /// The time-window check with `now` in whole Unix seconds: fills in the
  /// default window, reads RFC 3339 values as Unix seconds, aligns a value
  /// in seconds to one in nanoseconds, and enforces the service's rules (end
  /// after start, at most an hour long, ending at least 5 minutes and
  /// starting at most 7 days before now). Nothing is checked for a ray id or
  /// the field list. Values whose arithmetic does not fit in 64 bits are refused.
  void VerifyAt(std::int64_t now);

  /// Prints the logs to the UI's output as they arrive, byte for byte, then a
  /// line break when the answer did not end with one. A failure once some of
  /// them were printed is told on the error stream after them and ends the
  /// run with status 1; one before any is thrown, as every failure is.
  void PrintLogs();

  /// The zone id, the one positional argument.
  std::string domainID;
  bool available_fields = false;
  std::string ray_id;
  std::string fields;
  std::string start;
  std::string end;
  std::int64_t count = -1;
  double sample = 1.0;
  std::string timestamps;

  utils::Clock clock = utils::SystemClock();
};

/// An RFC 3339 date and time as whole Unix seconds; throws when `text` is not one.
std::int64_t IsRFC3339(const std::string& text);
/// A signed decimal 64-bit whole number; throws when `text` is not one.
std::int64_t IsUnix(const std::string& text);

/// A fresh second-model command over a fresh LogPull object, which its
/// options fill; its pre-run step attaches that object to `run` (nullptr
/// when only the metadata is wanted).
posix::Command NewLogPullCommand(context::QuarnContext* run);

/// Sets the package texts, then appends logpull to command::Commands.
void Register();

}  // namespace quarn::log
