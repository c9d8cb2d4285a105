#include "tests/support/e2e_fixture.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {
namespace {

// The Windows build runs under Wine when QUARN_E2E_BINARY names its
// quarnline.exe; the Linux binary otherwise.
std::string PluginBinary() {
  const char* windows = std::getenv("QUARN_E2E_BINARY");
  return windows && *windows ? windows : QUARNLINE_BINARY;
}

bool IsWindowsProgram(const std::string& program) {
  return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

// "/tmp/x/y" -> "Z:\tmp\x\y": Wine's drive Z: is the Linux root. Only
// absolute paths whose first directory exists are taken for paths.
std::string WinePath(const std::string& text) {
  if (text.size() < 2 || text[0] != '/') return text;
  auto top = text.substr(0, text.find('/', 1));
  std::error_code ec;
  if (!std::filesystem::is_directory(top, ec)) return text;
  std::string out = "Z:" + text;
  for (auto& c : out)
    if (c == '/') c = '\\';
  return out;
}

}  // namespace

bool E2ETest::RunsWindowsProgram() {
  return IsWindowsProgram(PluginBinary());
}

std::string E2ETest::ProgramPath(const std::string& path) {
  return RunsWindowsProgram() ? WinePath(path) : path;
}

std::map<std::string, std::string> RunEnvironment(const TempHome& home, const FakeService* fake,
                                                  const RunOptions& options) {
  std::map<std::string, std::string> env{{"ORVANECLOUD_HOME", home.path()}, {"HOME", home.path()}};
  if (fake) {
    for (const char* name :
         {"QUARN_API_ENDPOINT", "QUARN_RC_ENDPOINT", "QUARN_CATALOG_ENDPOINT", "IAM_ENDPOINT"})
      env[name] = fake->BaseUrl();
  }
  // A sanitized build's options reach the binary under test, so its reports fail the run too.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env[name] = value;
  for (const auto& name : options.unset) env.erase(name);
  for (const auto& [name, value] : options.env) env[name] = value;
  return env;
}

E2ETest::E2ETest() {
  home_.WriteHostConfig(DefaultHostConfig());
}

void E2ETest::TearDown() {
  fake_.Verify();
}

HostConfig E2ETest::DefaultHostConfig() const {
  return HostConfig().IAMEndpoint(fake_.BaseUrl());
}

ProcessResult E2ETest::Run(const std::vector<std::string>& args, const RunOptions& options) {
  return RunProgram(PluginBinary(), args, options);
}

namespace {

const char* Wine() {
  const char* wine = std::getenv("QUARN_WINE");
  return wine && *wine ? wine : "/usr/lib/wine/wine64";
}

// The environment in the Windows program's own form, with what Wine needs.
void ForWine(std::map<std::string, std::string>& env) {
  // HOME stays Wine's own; the Windows program finds its home through ORVANECLOUD_HOME.
  for (auto& [name, value] : env)
    if (name != "HOME") value = WinePath(value);
  for (const char* name : {"WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "WINESERVER", "WINELOADER"})
    if (const char* value = std::getenv(name)) env.emplace(name, value);
  // Wine turns the command line and the environment into UTF-16 by the Linux
  // locale's character set, which must be UTF-8, as the Linux program takes
  // them; the program itself does not read this variable.
  env.emplace("LC_CTYPE", "C.UTF-8");
}

}  // namespace

ProcessResult E2ETest::RunProgram(const std::string& program, const std::vector<std::string>& args,
                                  const RunOptions& options) {
  ProcessSpec spec{program, args, RunEnvironment(home_, &fake_, options), options.stdin_text,
                   options.timeout};
  if (IsWindowsProgram(program)) {
    // Wine starts the program, with the paths it is given in its own form.
    spec.program = Wine();
    spec.args = {WinePath(program)};
    for (const auto& arg : args) spec.args.push_back(WinePath(arg));
    ForWine(spec.env);
  }
  ProcessResult result = RunProcess(spec);
  // The run has read its answers: what their handlers wrote (often into the
  // test's own variables) is the test's to read and destroy from here on.
  fake_.SyncWithAnswered();
  if (result.timed_out)
    ADD_FAILURE() << program << " did not end within " << options.timeout.count() << " ms\n" << result;
  return result;
}

ProcessResult E2ETest::RunScript(const std::string& script, const std::vector<std::string>& args,
                                 const RunOptions& options) {
  ProcessSpec spec{
      "/bin/sh", {}, RunEnvironment(home_, &fake_, options), options.stdin_text, options.timeout};
  const std::string program = PluginBinary();
  if (IsWindowsProgram(program)) {
    ForWine(spec.env);
    spec.env["QUARN_WINE"] = Wine();
    spec.env["QUARN_PROGRAM"] = WinePath(program);
    // exec: a run started in the background is the program's own process, which a signal reaches.
    spec.args = {"-c", "quarnline() { exec \"$QUARN_WINE\" \"$QUARN_PROGRAM\" \"$@\"; }\n" + script, "sh"};
  } else {
    spec.env["QUARN_PROGRAM"] = program;
    spec.args = {"-c", "quarnline() { exec \"$QUARN_PROGRAM\" \"$@\"; }\n" + script, "sh"};
  }
  spec.args.insert(spec.args.end(), args.begin(), args.end());
  ProcessResult result = RunProcess(spec);
  if (result.timed_out)
    ADD_FAILURE() << "the script did not end within " << options.timeout.count() << " ms\n" << result;
  return result;
}

}  // namespace testsupport
