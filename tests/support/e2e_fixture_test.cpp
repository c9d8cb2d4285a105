/*
 * These tests check the end-to-end harness itself: the environment each run gets, the first host
 * configuration in the temporary home, passing standard input, the real binary with no arguments,
 * and ordering a fake handler's writes before the test reads them. System tools are run through
 * RunProgram, which uses Wine only for programs ending in .exe, so these checks cover
 * RunEnvironment and the fake directly.
 */
#include "tests/support/e2e_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace testsupport {
namespace {

// Returns each line ended by '\n', without the newline. Text after the last newline is dropped, so
// "a\nb" gives {"a"}, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

using E2EFixture = E2ETest;

TEST_F(E2EFixture, RunsGetACleanEnvironmentPointingAtTheFakeAndTheTemporaryHome) {
  const std::string base = fake_.BaseUrl();
  ProcessResult r = RunProgram("/usr/bin/env", {});
  std::map<std::string, std::string> expected{
      {"HOME", home_.path()},       {"IAM_ENDPOINT", base},           {"ORVANECLOUD_HOME", home_.path()},
      {"QUARN_API_ENDPOINT", base}, {"QUARN_CATALOG_ENDPOINT", base}, {"QUARN_RC_ENDPOINT", base},
  };
  // A sanitized build's options are passed on, so the binary's reports fail the test too.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) expected[name] = value;
  std::vector<std::string> expectedLines;
  // The map keeps names in order, so the expected lines come in name order. PATH comes last, as
  // RunProcess adds it after the built environment.
  for (const auto& [name, value] : expected) expectedLines.push_back(name + "=" + value);
  expectedLines.push_back("PATH=" + std::string(std::getenv("PATH")));
  EXPECT_EQ(Lines(r.out), expectedLines);

  // An Env with an empty value keeps the variable present but empty. Unset removes a default, here
  // HOME and IAM_ENDPOINT.
  r = RunProgram("/usr/bin/env", {},
                 RunOptions()
                     .Env("LANG", "fr_FR.UTF-8")
                     .Env("QUARN_API_ENDPOINT", "")
                     .Unset("IAM_ENDPOINT")
                     .Unset("HOME"));
  auto lines = Lines(r.out);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "LANG=fr_FR.UTF-8"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "QUARN_API_ENDPOINT="), 1) << "present but empty";
  for (const auto& line : lines) {
    // rfind(prefix, 0) == 0 means the line starts with the prefix, so neither variable may appear
    // at all.
    EXPECT_NE(line.rfind("IAM_ENDPOINT=", 0), 0u);
    EXPECT_NE(line.rfind("HOME=", 0), 0u);
  }
}

TEST_F(E2EFixture, HomeStartsWithTheDefaultHostConfigurationWhoseIamEndpointIsTheFake) {
  auto config = nlohmann::ordered_json::parse(home_.ReadFile(home_.ConfigFilePath()));
  EXPECT_EQ(config, DefaultHostConfig().json());
  EXPECT_EQ(config["IAMEndpoint"], fake_.BaseUrl());
}

TEST_F(E2EFixture, StandardInputReachesTheProgram) {
  ProcessResult r = RunProgram("/bin/cat", {}, RunOptions().Stdin("typed answer\n"));
  EXPECT_EQ(r.out, "typed answer\n");
}

TEST_F(E2EFixture, TheRealBinaryRunsWithoutArguments) {
  // With no arguments, the binary must exit 0 and send no request to the fake.
  ProcessResult r = Run({});
  EXPECT_EQ(r.exit_status, 0) << r;
  EXPECT_FALSE(r.timed_out);
  EXPECT_TRUE(fake_.Requests().empty());
}

// Under the thread sanitizer this fails unless a run orders the handlers'
// work before the test's: the handler writes the test's own variable on a
// worker thread, and the test reads it once the program that got the answer ended.
TEST_F(E2EFixture, WhatAHandlerWroteIsTheTestsOnceTheRunEnded) {
  std::string seen;
  fake_.On("GET", "/probe").RespondWith([&](const RecordedRequest& request) {
    seen = request.target;
    return Response::Text("answered");
  });
  // bash's /dev/tcp sends a raw HTTP/1.0 request to the fake's port, so no plug-in code is
  // involved.
  const std::string request = "exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(fake_.port()) +
                              " && printf 'GET /probe HTTP/1.0\\r\\n\\r\\n' >&3 && cat <&3";

  ProcessResult r = RunProgram("/bin/bash", {"-c", request});

  EXPECT_EQ(r.exit_status, 0) << r;
  EXPECT_NE(r.out.find("answered"), std::string::npos) << r;
  // Reading seen is safe only because RunProgram calls SyncWithAnswered after the process ends.
  EXPECT_EQ(seen, "/probe");
}

}  // namespace
}  // namespace testsupport
