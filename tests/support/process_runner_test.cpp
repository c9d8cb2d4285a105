/*
 * Exercises RunProcess through small shell scripts and system tools: standard input reaches the
 * child, both output streams come back whole even at megabyte sizes, the environment holds only
 * the given variables plus PATH, arguments pass untouched, and timeouts and signals show up in
 * timed_out, signal and exit_status. Most tests go through Shell, which runs a script with /bin/sh
 * -c and an empty environment, so each script finds its tools only through the PATH that
 * RunProcess adds.
 */
#include "tests/support/process_runner.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <system_error>

namespace testsupport {
namespace {

ProcessResult Shell(const std::string& script, const std::string& stdin_text = "",
                    std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  return RunProcess({"/bin/sh", {"-c", script}, {}, stdin_text, timeout});
}

TEST(RunProcess, PassesStandardInputAndReturnsBothStreamsAndTheStatus) {
  ProcessResult r = Shell("cat; echo err >&2; exit 3", "line one\nline two");
  EXPECT_EQ(r.out, "line one\nline two");
  EXPECT_EQ(r.err, "err\n");
  EXPECT_EQ(r.exit_status, 3);
  EXPECT_EQ(r.signal, 0);
  EXPECT_FALSE(r.timed_out);
}

TEST(RunProcess, LargeStreamsInBothDirectionsDoNotDeadlock) {
  // Far beyond a pipe's buffer: the child blocks on stderr while we still feed stdin.
  const std::string input(3 << 20, 'i');
  // 3 << 20 is 3 MiB of input against 2,000,000 bytes of stderr; the script writes all of stderr
  // before cat reads any input, so the runner must drain stderr while it is still writing stdin.
  ProcessResult r = Shell("head -c 2000000 /dev/zero | tr '\\0' e >&2; cat", input);
  EXPECT_EQ(r.exit_status, 0) << r.err.substr(0, 200);
  EXPECT_EQ(r.out.size(), input.size());
  EXPECT_EQ(r.out, input);
  EXPECT_EQ(r.err, std::string(2000000, 'e'));
}

TEST(RunProcess, EnvironmentHoldsOnlyWhatIsGivenPlusPath) {
  ProcessResult r =
      RunProcess({"/usr/bin/env", {}, {{"A", "1"}, {"EMPTY", ""}}, "", std::chrono::seconds(30)});
  // The map is ordered, so env prints A, then EMPTY, then the PATH taken from our own environment;
  // "EMPTY=" shows that an empty value is still passed as a variable.
  EXPECT_EQ(r.out, std::string("A=1\nEMPTY=\nPATH=") + std::getenv("PATH") + "\n");

  // A PATH that is given replaces ours instead of being joined to it.
  r = RunProcess({"/usr/bin/env", {}, {{"PATH", "/bin"}}, "", std::chrono::seconds(30)});
  EXPECT_EQ(r.out, "PATH=/bin\n");
}

TEST(RunProcess, ArgumentsArePassedUnchanged) {
  ProcessResult r =
      RunProcess({"/usr/bin/printf", {"[%s]", "a b", "", "$HOME", "*"}, {}, "", std::chrono::seconds(30)});
  // No shell sees these arguments, so the space, the empty string, $HOME and * arrive as written,
  // and printf repeats its format once for each.
  EXPECT_EQ(r.out, "[a b][][$HOME][*]");
}

TEST(RunProcess, TimeoutKillsTheWholeProcessGroup) {
  auto start = std::chrono::steady_clock::now();
  // The sleep is a grandchild holding the pipes; killing only the shell would hang.
  ProcessResult r = Shell("echo started; sleep 30; echo never", "", std::chrono::milliseconds(300));
  // Five seconds leaves room for the 300 ms timeout plus the kill and the reaping.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_EQ(r.exit_status, -1);
  // Output written before the kill is kept.
  EXPECT_EQ(r.out, "started\n");
}

TEST(RunProcess, EndsSoonAfterTheProgramWhileAProcessInAnotherSessionHoldsItsStreams) {
  // The group kill cannot reach a process in a session of its own, and it
  // keeps both streams open long after the program has ended.
  auto start = std::chrono::steady_clock::now();
  ProcessResult r = Shell("setsid sleep 60 & echo $!; echo done >&2; exit 4");
  auto took = std::chrono::steady_clock::now() - start;
  // The script prints the pid of the detached sleep, which is killed here so it does not outlive
  // the test.
  pid_t holder = std::stoi(r.out);
  ::kill(holder, SIGKILL);
  // Ten seconds is well under the sleep's 60, so the runner must stop waiting for the streams to
  // end once the shell itself has exited.
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_FALSE(r.timed_out) << r;
  EXPECT_EQ(r.exit_status, 4);
  EXPECT_EQ(r.out, std::to_string(holder) + "\n");
  EXPECT_EQ(r.err, "done\n");
}

TEST(RunProcess, ChildStartsWithDefaultSignalsEvenWhenWeIgnoreSigpipe) {
  auto old = std::signal(SIGPIPE, SIG_IGN);
  ProcessResult r =
      RunProcess({"/bin/grep", {"^SigIgn:", "/proc/self/status"}, {}, "", std::chrono::seconds(30)});
  std::signal(SIGPIPE, old);
  // /proc/self/status is read by grep itself, so its SigIgn line shows the ignored set the child
  // started with.
  ASSERT_EQ(r.out.rfind("SigIgn:\t", 0), 0u) << r.out;
  // The C library keeps its own real-time signals (32 and up) as it likes.
  const unsigned long long ignored = std::stoull(r.out.substr(8), nullptr, 16);
  // (1 << 31) - 1 keeps bits 0 to 30, that is signals 1 to 31; SIGPIPE is signal 13, so bit 12
  // would be set if the ignore leaked into the child.
  EXPECT_EQ(ignored & ((1ull << 31) - 1), 0u) << r.out;
}

TEST(RunProcess, ChildThatIgnoresItsInputDoesNotHurtUs) {
  // The shell closes its standard input before reading any of it, so feeding the 1 MiB must not
  // end the run early or lose the output.
  ProcessResult r = Shell("exec 0<&-; echo done", std::string(1 << 20, 'x'));
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, "done\n");
}

TEST(RunProcess, SignalEndingIsReported) {
  // $$ is the shell itself, so the shell, not a child of it, is the process that ends by SIGTERM.
  ProcessResult r = Shell("kill -TERM $$");
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_EQ(r.exit_status, -1);
  EXPECT_FALSE(r.timed_out);
}

TEST(RunProcess, MissingProgramThrows) {
  // No file exists at that path, so starting fails and RunProcess throws instead of returning a
  // result.
  EXPECT_THROW(RunProcess({"/nonexistent/quarnline", {}, {}, "", std::chrono::seconds(5)}),
               std::system_error);
}

}  // namespace
}  // namespace testsupport
