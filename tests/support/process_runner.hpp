#pragma once

#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

/// What to run.
struct ProcessSpec {
  ProcessSpec(std::string program, std::vector<std::string> args, std::map<std::string, std::string> env = {},
              std::string stdin_text = "", std::chrono::milliseconds timeout = std::chrono::seconds(30))
      : program(std::move(program)),
        args(std::move(args)),
        env(std::move(env)),
        stdin_text(std::move(stdin_text)),
        timeout(timeout) {}

  /// Absolute path of the program.
  std::string program;
  std::vector<std::string> args;
  /// The whole environment of the child; PATH is added from ours when absent.
  std::map<std::string, std::string> env;
  std::string stdin_text;
  /// After this the child's process group is killed.
  std::chrono::milliseconds timeout;
};

/// How it ended.
struct ProcessResult {
  std::string out;
  std::string err;
  /// The exit status; -1 when a signal ended the process.
  int exit_status = -1;
  /// The signal that ended the process, 0 if none.
  int signal = 0;
  bool timed_out = false;
  /// The largest peak resident memory (KiB) of the program and of the
  /// processes it started and waited for (a script's pipeline).
  long peak_rss_kib = 0;
};

/// Prints the result for failure messages: status, then both streams.
std::ostream& operator<<(std::ostream& os, const ProcessResult& result);

/// Runs the program in a process group of its own with the given environment
/// and standard input, reading standard output and standard error together so
/// neither can fill up and block the child. Throws std::system_error when the
/// program cannot be started.
ProcessResult RunProcess(const ProcessSpec& spec);

}  // namespace testsupport
