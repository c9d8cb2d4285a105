#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/plugin/plugin.hpp"
#include "sdk/plugin/plugin_test_support.hpp"

// Pipes, signals and permission bits as POSIX has them.
namespace sdk::plugin {
namespace {

using test_support::StartTest;
using test_support::TestPlugin;

// A file the process may not read (the super-user may read any).
TEST_F(StartTest, UnreadableHostConfigurationStopsBeforeRun) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
  WriteHostConfig("{}");
  ::chmod((home / ".skyvar/config.json").c_str(), 0000);
  TestPlugin plugin;

  EXPECT_EQ(StartWithArgs(plugin, {"cmd"}, {.Err = &err}), 1);
  EXPECT_FALSE(plugin.runArgs);
  EXPECT_TRUE(err.str().starts_with("configuration error: ")) << err.str();
  ::chmod((home / ".skyvar/config.json").c_str(), 0600);
  EXPECT_EQ(file_helpers::ReadFile(home / ".skyvar/config.json"), "{}") << "left as it was";
}

// More than a pipe holds, into a pipe left non-blocking: the writer meets
// full-pipe refusals and partial writes and must still deliver every byte.
TEST_F(StartTest, LargeMetadataReachesASlowNonBlockingReaderWhole) {
  TestPlugin plugin;
  plugin.metadata.Commands = std::vector<Command>{{.Name = "big", .Usage = std::string(1 << 20, 'u')}};
  std::string expected = [&] {
    auto m = plugin.metadata;
    m.SDKVersion = {0, 2, 0};
    return MetadataJSON(m);
  }();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
  std::string received;
  std::thread reader([&] {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) {
      received.append(buf, static_cast<std::size_t>(n));
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  int status = StartWithArgs(plugin, {"SendMetadata"}, {.OutFd = fds[1], .Err = &err});
  ::close(fds[1]);
  reader.join();
  ::close(fds[0]);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);
}

// A reader that has gone away: the process says so and ends with status 1
// instead of dying of SIGPIPE without a word.
TEST_F(StartTest, MetadataIntoAClosedPipeEndsWithStatusOne) {
  EXPECT_EXIT(
      {
        TestPlugin plugin;
        int fds[2];
        if (::pipe(fds) != 0) std::_Exit(99);
        ::close(fds[0]);
        std::exit(StartWithArgs(plugin, {"SendMetadata"}, {.OutFd = fds[1]}));
      },
      ::testing::ExitedWithCode(1), "could not send the metadata: Broken pipe");
}

}  // namespace
}  // namespace sdk::plugin
