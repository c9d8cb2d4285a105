#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "plugin/commands/log/log.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/models/time.hpp"
#include "plugin/utils/number.hpp"
#include "sdk/skyvar/terminal/output_state.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

namespace quarn::log {

namespace {

// The logs could not be written to the output: the run ends on the write error.
struct OutputFailed {};

// The service's window rules, in seconds.
constexpr std::int64_t kDefaultStartAge = 3900;  // 65 minutes
constexpr std::int64_t kDefaultEndAge = 300;     // 5 minutes
constexpr std::int64_t kLongestWindow = 3600;
constexpr std::int64_t kLeastEndAge = 300;
constexpr std::int64_t kGreatestStartAge = 604800;  // 7 days
constexpr std::int64_t kNanosPerSecond = 1000000000;
// A value in nanoseconds is written with nine digits more than one in seconds.
constexpr std::size_t kUnitDigits = 9;

// The value of a user's time: RFC 3339 values become Unix seconds, and their
// text with them; Unix timestamps stay as typed.
std::int64_t ReadTime(std::string& text, const char* target) {
  try {
    std::int64_t seconds = IsRFC3339(text);
    text = std::to_string(seconds);
    return seconds;
  } catch (const std::exception&) {
  }
  try {
    return IsUnix(text);
  } catch (const std::exception&) {
    throw errors::InvalidValue(text, target, _TIME_FORMAT);
  }
}

}  // namespace

std::int64_t IsRFC3339(const std::string& text) {
  return models::Time::Parse(text).Unix();
}

std::int64_t IsUnix(const std::string& text) {
  std::int64_t value = 0;
  if (utils::ParseWhole(text, value) != utils::NumberProblem::kNone)
    throw std::invalid_argument("not a whole number: " + text);
  return value;
}

void LogPull::Verify() {
  VerifyAt(std::chrono::floor<std::chrono::seconds>(clock.Now()).time_since_epoch().count());
}

void LogPull::VerifyAt(std::int64_t now) {
  if (available_fields || !ray_id.empty()) return;
  const bool startGiven = !start.empty();
  const bool endGiven = !end.empty();
  if (!startGiven) start = std::to_string(now - kDefaultStartAge);
  if (!endGiven) end = std::to_string(now - kDefaultEndAge);
  if (!startGiven && !endGiven) return;

  std::int64_t startValue = startGiven ? ReadTime(start, "--start") : now - kDefaultStartAge;
  std::int64_t endValue = endGiven ? ReadTime(end, "--end") : now - kDefaultEndAge;

  // A value in seconds beside one in nanoseconds is taken to nanoseconds.
  auto scale = [](std::int64_t& value, const std::string& text, const char* target) {
    auto scaled = utils::CheckedMul(value, kNanosPerSecond);
    if (!scaled) throw errors::InvalidValue(text, target, _TIME_FORMAT);
    value = *scaled;
  };
  if (start.size() + kUnitDigits == end.size()) scale(startValue, start, "--start");
  if (end.size() + kUnitDigits == start.size()) scale(endValue, end, "--end");

  // An empty window is refused as well: the end must be later than the start.
  if (endValue <= startValue) throw errors::InvalidUsageError(_END_LATER_THAN_START);

  std::int64_t unit = 1;
  const std::size_t nanoLength = std::to_string(now).size() + kUnitDigits;
  if (start.size() == nanoLength || end.size() == nanoLength) unit = kNanosPerSecond;
  const std::int64_t nowValue = now * unit;  // fits: now is a real clock reading

  auto window = utils::CheckedSub(endValue, startValue);
  if (!window || *window > kLongestWindow * unit)
    throw errors::InvalidUsageError(_END_START_DIFF_RESTRICTION);
  auto endAge = utils::CheckedSub(nowValue, endValue);
  if (!endAge) throw errors::InvalidValue(end, "--end", _TIME_FORMAT);
  if (*endAge < kLeastEndAge * unit) throw errors::InvalidValue(end, "--end", _END_RESTRICTION);
  auto startAge = utils::CheckedSub(nowValue, startValue);
  if (!startAge) throw errors::InvalidValue(start, "--start", _TIME_FORMAT);
  if (*startAge > kGreatestStartAge * unit) throw errors::InvalidValue(start, "--start", _START_RESTRICTION);
}

posix::Command NewLogPullCommand(context::QuarnContext* run) {
  // The options fill this object, not the registered one; the command's
  // steps share it and keep it alive.
  auto fresh = std::make_shared<LogPull>();
  fresh->Name = std::string(fresh->CommandName());
  const std::string& domain = constant::ARGS_DOMAIN;
  fresh->Usage = std::vector<std::vector<std::string>>{
      {domain, "--available-fields"},
      {domain, "[--ray-id RAY_ID]", "[--fields FIELD1,FIELD2,FIELD3...]"},
      {domain, "[--start START]", "[--end END]", "[--fields FIELD1,FIELD2,FIELD3...]", "[--count NUM]",
       "[--sample SAMPLE]"},
  };
  fresh->ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN;

  posix::Command cmd;
  cmd.Use = fresh->Name;
  cmd.Short = _LOGPULL_SHORT;
  cmd.Long = fresh->Long();
  cmd.Args = [fresh, check = fresh->DomainID()](const std::vector<std::string>& args) {
    check(args);
    // An empty id would address another path of the service.
    if (args.front().empty()) throw errors::InputMissing(constant::ARGS_DOMAIN);
    fresh->domainID = args.front();
  };
  cmd.SilenceErrors = true;
  cmd.SilenceUsage = true;
  auto& flags = cmd.Flags();
  flags.SortFlags = false;
  flags.Bool("available-fields", "", &fresh->available_fields, false, _AVAILABLE_FIELDS_USAGE);
  flags.String("ray-id", "", &fresh->ray_id, "", _RAY_ID_USAGE);
  flags.String("fields", "", &fresh->fields, "", _FIELDS_USAGE);
  flags.String("start", "", &fresh->start, "", _START_USAGE);
  flags.String("end", "", &fresh->end, "", _END_USAGE);
  flags.Int("count", "", &fresh->count, -1, _COUNT_USAGE);
  flags.Float64("sample", "", &fresh->sample, 1.0, _SAMPLE_USAGE);
  flags.String("timestamps", "", &fresh->timestamps, "", _TIMESTAMPS_USAGE);
  flags.MarkHidden("timestamps");
  fresh->AddFlagInstance(cmd);

  cmd.PreRun = [fresh, run] {
    if (run == nullptr) throw std::logic_error("logpull: no instance context to run in");
    fresh->Setup(*run);
    fresh->ParseOptionsInstanceAndOutput();
    fresh->Verify();
  };
  cmd.Run = [fresh] {
    LogPull& l = *fresh;
    // No progress line, no "OK": the output is the service's answer alone.
    if (l.available_fields) {
      l.UI->Say(l.Client->Logpull(l.GetCrn(), l.domainID, true, l.ray_id, l.fields, l.start, l.end, l.count,
                                  l.sample, l.timestamps));
      return;
    }
    l.PrintLogs();
  };
  return cmd;
}

void LogPull::PrintLogs() {
  std::ostream& out = UI->Writer();
  std::uint64_t printed = 0;
  char last = '\0';
  auto print = [&](std::string_view piece) {
    if (piece.empty()) return;
    errno = 0;
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    sdk::terminal::NoteWritten(out, piece);
    if (!out) {
      sdk::terminal::MarkWriteFailed(out, errno);
      throw OutputFailed();
    }
    printed += piece.size();
    last = piece.back();
  };
  try {
    Client->LogpullStream(GetCrn(), domainID, ray_id, fields, start, end, count, sample, timestamps, print);
    // Lines end as they came (CR LF stays); an answer without a final line break gets one.
    if (last != '\n') print("\n");
    out.flush();
  } catch (const OutputFailed&) {
    command::Exit(1);  // which tells why on the error stream
  } catch (const std::exception& e) {
    if (printed == 0) throw;
    // Standard output holds the logs that arrived, for the user's tools;
    // the failure follows them on the error stream.
    out.flush();
    sdk::terminal::NewStdErrUI()->Failed(std::string_view(e.what()));
    command::Exit(1);
  }
}

std::string_view LogPull::CommandName() const {
  return "logpull";
}

command::CommandMetadata LogPull::GetMetadata() {
  return GetMetadataFromSecondModel(NewLogPullCommand(nullptr));
}

void LogPull::Run(cli::Context& c) {
  auto cmd = NewLogPullCommand(Context);
  RunFromSecondModel(c, cmd);
}

}  // namespace quarn::log
