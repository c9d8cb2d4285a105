#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "tests/support/fake_service.hpp"
#include "tests/support/process_runner.hpp"
#include "tests/support/temp_home.hpp"

namespace testsupport {

/// Extras for one run of the plug-in: RunOptions().Env("LANG", "fr_FR").Stdin("y\n").
struct RunOptions {
  RunOptions& Env(const std::string& name, const std::string& value) {
    env[name] = value;
    return *this;
  }
  RunOptions& Unset(const std::string& name) {
    unset.push_back(name);
    return *this;
  }
  RunOptions& Stdin(std::string text) {
    stdin_text = std::move(text);
    return *this;
  }
  RunOptions& Timeout(std::chrono::milliseconds limit) {
    timeout = limit;
    return *this;
  }

  /// Added to the run's environment, replacing defaults of the same name.
  std::map<std::string, std::string> env;
  /// Default variables to leave out (e.g. "IAM_ENDPOINT").
  std::vector<std::string> unset;
  std::string stdin_text;
  std::chrono::milliseconds timeout{std::chrono::seconds(30)};
};

/// The environment a run gets, built from nothing: ORVANECLOUD_HOME and HOME
/// at the temporary home (so no run can touch the user's own files), and, when
/// a fake is given, QUARN_API_ENDPOINT, QUARN_RC_ENDPOINT,
/// QUARN_CATALOG_ENDPOINT and IAM_ENDPOINT at its base URL. RunProcess adds PATH.
std::map<std::string, std::string> RunEnvironment(const TempHome& home, const FakeService* fake,
                                                  const RunOptions& options = {});

/// Base of end-to-end tests: a fake service, a temporary home holding the
/// default host configuration (IAM endpoint at the fake), and runs of the real
/// quarnline binary against both. TearDown verifies the fake's routes.
class E2ETest : public ::testing::Test {
 protected:
  E2ETest();
  void TearDown() override;

  /// The defaults of HostConfig with the IAM endpoint at the fake; what the home holds at first.
  HostConfig DefaultHostConfig() const;

  /// Runs quarnline with these arguments (the command name first, as the host
  /// passes them); a run that times out fails the test.
  ProcessResult Run(const std::vector<std::string>& args, const RunOptions& options = {});
  /// Runs another program exactly as Run runs quarnline.
  ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                           const RunOptions& options = {});

  /// Runs `script` with /bin/sh, in the environment Run gives the program,
  /// with `args` as $1, $2, ...; the script starts the program under test as
  /// the shell command `quarnline` (through Wine for the Windows build).
  ProcessResult RunScript(const std::string& script, const std::vector<std::string>& args,
                          const RunOptions& options = {});
  /// Whether the program under test is the Windows build, run under Wine.
  static bool RunsWindowsProgram();
  /// A path as the program under test is given it, and so names it in its
  /// messages: the path itself, or its Wine drive form (Z:\tmp\x).
  static std::string ProgramPath(const std::string& path);

  FakeService fake_{RunsWindowsProgram() ? FakeService::Connections::ClosedAfterEachAnswer
                                         : FakeService::Connections::KeptAlive};
  TempHome home_;
};

}  // namespace testsupport
