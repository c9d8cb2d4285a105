#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <ostream>
#include <sstream>
#include <string>

#include "sdk/plugin/handle_buffer_win32.hpp"
#include "sdk/plugin/plugin.hpp"
#include "sdk/plugin/plugin_test_support.hpp"
#include "sdk/skyvar/terminal/output_state.hpp"

// Windows pipes: a writer whose reader has gone is told ERROR_NO_DATA, which
// the C runtime calls EINVAL ("Invalid argument"); the program says what the
// Linux build says.
namespace sdk::plugin {
namespace {

using test_support::StartTest;
using test_support::TestPlugin;

struct Pipe {
  Pipe() { EXPECT_TRUE(::CreatePipe(&read, &write, nullptr, 0)); }
  ~Pipe() {
    if (read) ::CloseHandle(read);
    if (write) ::CloseHandle(write);
  }
  void CloseReader() {
    ::CloseHandle(read);
    read = nullptr;
  }
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

TEST(HandleBuffer, WritesTheBytesAsTheyAre) {
  Pipe pipe;
  HandleBuffer buffer(pipe.write);
  std::ostream out(&buffer);
  out << "a\nb" << '\n';
  EXPECT_EQ(terminal::WriteError(out), 0);
  char got[16] = {};
  DWORD n = 0;
  ASSERT_TRUE(::ReadFile(pipe.read, got, sizeof got, &n, nullptr));
  EXPECT_EQ(std::string(got, n), "a\nb\n") << "no carriage return added";
}

TEST(HandleBuffer, AReaderThatHasGoneIsABrokenPipe) {
  Pipe pipe;
  pipe.CloseReader();
  HandleBuffer buffer(pipe.write);
  std::ostream out(&buffer);
  std::ostringstream err;
  out << "help text\n";
  EXPECT_TRUE(terminal::ReportWriteError(out, err));
  EXPECT_EQ(err.str(), "write error on standard output: Broken pipe\n");
}

TEST_F(StartTest, MetadataIntoAPipeWhoseReaderHasGoneEndsWithStatusOne) {
  Pipe pipe;
  pipe.CloseReader();
  int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(pipe.write), _O_BINARY);
  ASSERT_GE(fd, 0);
  pipe.write = nullptr;  // the descriptor owns it now
  TestPlugin plugin;

  EXPECT_EQ(StartWithArgs(plugin, {"SendMetadata"}, {.OutFd = fd, .Err = &err}), 1);
  EXPECT_EQ(err.str(), "could not send the metadata: Broken pipe\n");
  ::_close(fd);
}

}  // namespace
}  // namespace sdk::plugin
