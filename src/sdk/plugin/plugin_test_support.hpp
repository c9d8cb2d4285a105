#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/i18n/i18n.hpp"
#include "sdk/plugin/plugin.hpp"
#include "sdk/skyvar/env.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

// What the tests of the plug-in's start share, on every platform.
namespace sdk::plugin::test_support {

// A descriptor for `path`, its bytes untranslated (Windows opens in text mode
// otherwise).
inline int OpenFile(const std::string& path, int flags) {
#ifdef _WIN32
  return ::_open(path.c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return ::open(path.c_str(), flags | O_CLOEXEC, 0600);
#endif
}

inline void CloseFile(int fd) {
#ifdef _WIN32
  ::_close(fd);
#else
  ::close(fd);
#endif
}

// A plug-in that hands out the metadata it is given and records its runs.
class TestPlugin : public Plugin {
 public:
  PluginMetadata metadata{.Name = "testplugin"};
  int metadataCalls = 0;
  std::optional<std::vector<std::string>> runArgs;
  std::function<void(PluginContext&)> onRun;

  PluginMetadata GetMetadata() override {
    ++metadataCalls;
    return metadata;
  }
  void Run(PluginContext& context, const std::vector<std::string>& args) override {
    runArgs = args;
    if (onRun) onRun(context);
  }
};

// A configuration home of its own for each test; the runtime's translate
// function is English again afterwards.
class StartTest : public ::testing::Test {
 protected:
  StartTest() {
    for (const auto& name : skyvar::EnvConfigHome.names()) env.Unset(name);
    env.Set(skyvar::EnvConfigHome.names().front(), home.path());
  }
  ~StartTest() override { i18n::Init(); }

  void WriteHostConfig(const std::string& text) {
    file_helpers::MakeDirs(home / ".skyvar", 0700);
    file_helpers::WriteFileAtomic(home / ".skyvar/config.json", text, 0600);
  }

  // The bytes written to standard output by a metadata request, read back
  // from a file.
  std::string SendMetadata(TestPlugin& plugin, int* status = nullptr) {
    std::string path = home / "stdout";
    int fd = OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    EXPECT_GE(fd, 0);
    int rc = StartWithArgs(plugin, {"SendMetadata"}, {.OutFd = fd, .Err = &err});
    CloseFile(fd);
    if (status) *status = rc;
    return file_helpers::ReadFile(path);
  }

  testsupport::TempDir home;
  testsupport::ScopedEnv env;
  std::ostringstream err;
};

}  // namespace sdk::plugin::test_support
