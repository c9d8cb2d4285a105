#include "sdk/skyvar/terminal/console.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/ui.hpp"
#include "tests/support/scoped_colors.hpp"

namespace sdk::terminal {
namespace {

// A pseudo-terminal: the program's side is `user`, the typing side `keyboard`.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&keyboard_, &user_, nullptr, nullptr, nullptr), 0);
    i18n::Init();
  }
  void TearDown() override {
    ::close(keyboard_);
    ::close(user_);
  }

  bool EchoOn() const {
    struct termios mode {};
    ::tcgetattr(user_, &mode);
    return (mode.c_lflag & ECHO) != 0;
  }

  // Waits until the reader has turned echo off (at most two seconds).
  bool WaitForEchoOff() const {
    for (int i = 0; i < 400 && EchoOn(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !EchoOn();
  }

  // Types `text` once echo is off, as a user answering the question would
  // (after two seconds anyway, so a reader that never turns echo off fails
  // the test instead of hanging it).
  std::thread TypeWhenQuiet(std::string text) {
    return std::thread([this, text] {
      WaitForEchoOff();
      (void)!::write(keyboard_, text.data(), text.size());
    });
  }

  // What the terminal shows back to the keyboard side, waiting briefly.
  std::string Shown() const {
    std::string shown;
    struct pollfd p {
      keyboard_, POLLIN, 0
    };
    char buf[256];
    while (::poll(&p, 1, 100) > 0) {
      auto n = ::read(keyboard_, buf, sizeof buf);
      if (n <= 0) break;
      shown.append(buf, static_cast<std::size_t>(n));
    }
    return shown;
  }

  int keyboard_ = -1;
  int user_ = -1;
};

TEST_F(PtyTest, IsTerminal) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  EXPECT_FALSE(IsTerminal(pipeFds[0]));
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  EXPECT_FALSE(IsTerminal(-1));
  EXPECT_TRUE(IsTerminal(user_));
}

TEST_F(PtyTest, SameTerminalIsOneScreenWhateverTheDescriptor) {
  int again = ::open(::ttyname(user_), O_RDWR | O_NOCTTY);
  ASSERT_GE(again, 0);
  int otherKeyboard = -1, otherUser = -1;
  ASSERT_EQ(::openpty(&otherKeyboard, &otherUser, nullptr, nullptr, nullptr), 0);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);

  EXPECT_TRUE(SameTerminal(user_, again));
  EXPECT_TRUE(SameTerminal(user_, user_));
  EXPECT_FALSE(SameTerminal(user_, otherUser));
  EXPECT_FALSE(SameTerminal(user_, pipeFds[1]));
  EXPECT_FALSE(SameTerminal(pipeFds[1], pipeFds[1]));
  EXPECT_FALSE(SameTerminal(user_, -1));

  for (int fd : {again, otherKeyboard, otherUser, pipeFds[0], pipeFds[1]}) ::close(fd);
}

TEST_F(PtyTest, PasswordIsReadWithoutEchoAndTheModeRestored) {
  ASSERT_TRUE(EchoOn());
  auto typing = TypeWhenQuiet("s3cret wörd\n");
  std::string password = ReadPassword(user_);
  typing.join();
  EXPECT_EQ(password, "s3cret wörd");
  EXPECT_TRUE(EchoOn());
  EXPECT_EQ(Shown().find("s3cret"), std::string::npos);
}

TEST_F(PtyTest, UIAsksForPasswordOnTheTerminal) {
  testsupport::ScopedColors colors(false);
  std::istringstream unused;
  std::ostringstream out;
  terminalUI ui(unused, out, user_);
  auto typing = TypeWhenQuiet("pa55\n");
  EXPECT_EQ(ui.AskForPassword("Password for %s", "admin"), "pa55");
  typing.join();
  EXPECT_EQ(out.str(), "Password for admin> \n");
  EXPECT_TRUE(EchoOn());
}

// Ctrl-C during the question puts the terminal back and ends the process
// with status 2.
TEST_F(PtyTest, InterruptRestoresTheTerminalAndExitsWithTwo) {
  // Forked, so the child reads from this same terminal.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        std::thread interrupt([this] {
          WaitForEchoOff();
          ::kill(::getpid(), SIGINT);
        });
        interrupt.detach();
        ReadPassword(user_);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(2), "");
  EXPECT_TRUE(EchoOn());
}

}  // namespace
}  // namespace sdk::terminal
