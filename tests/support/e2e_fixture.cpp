#include "tests/support/e2e_fixture.hpp"

#include <cstdlib>

namespace testsupport {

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
  return RunProgram(QUARNLINE_BINARY, args, options);
}

ProcessResult E2ETest::RunProgram(const std::string& program, const std::vector<std::string>& args,
                                  const RunOptions& options) {
  ProcessSpec spec{program, args, RunEnvironment(home_, &fake_, options), options.stdin_text,
                   options.timeout};
  ProcessResult result = RunProcess(spec);
  // The run has read its answers: what their handlers wrote (often into the
  // test's own variables) is the test's to read and destroy from here on.
  fake_.SyncWithAnswered();
  if (result.timed_out)
    ADD_FAILURE() << program << " did not end within " << options.timeout.count() << " ms\n" << result;
  return result;
}

}  // namespace testsupport
