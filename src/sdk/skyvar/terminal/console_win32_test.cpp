/*
 * Tests the Windows password reader against the process's real console input. SetUp opens CONIN$,
 * creating a console when the process has none and skipping the test when that fails, then wraps
 * the handle in a C descriptor and records the mode for TearDown to put back. A helper thread
 * polls until the reader has cleared echo and only then injects key events, so the typing lands
 * inside the read. The tests check the password, the restored mode after success and after end of
 * input, and that a pipe is no terminal.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include "sdk/skyvar/terminal/console.hpp"

namespace sdk::terminal {
namespace {

// The process's console input (one is made when the process has none), with
// the password typed into its input queue.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    in_ = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
    if (in_ == INVALID_HANDLE_VALUE && ::AllocConsole())
      in_ = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, 0, nullptr);
    if (in_ == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console can be had here";
    ::GetConsoleMode(in_, &original_);
    // The descriptor takes ownership of the handle, so TearDown closes only fd_ and never in_
    // separately.
    fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(in_), _O_RDONLY);
  }
  void TearDown() override {
    // TearDown still runs after GTEST_SKIP in SetUp; with no console there is nothing to restore
    // or close.
    if (in_ == INVALID_HANDLE_VALUE) return;
    ::SetConsoleMode(in_, original_);
    ::_close(fd_);  // closes the handle too
  }

  DWORD Mode() const {
    DWORD mode = 0;
    ::GetConsoleMode(in_, &mode);
    return mode;
  }

  bool WaitForEchoOff() const {
    // Up to 400 polls of 5 ms, about two seconds, so a reader that never clears echo fails the
    // check instead of hanging the test.
    for (int i = 0; i < 400 && (Mode() & ENABLE_ECHO_INPUT); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return (Mode() & ENABLE_ECHO_INPUT) == 0;
  }

  void Type(const std::wstring& text) const {
    std::vector<INPUT_RECORD> records;
    for (wchar_t c : text) {
      // Each character becomes a key-down record followed by a key-up record, as a real keypress
      // produces.
      for (BOOL down : {TRUE, FALSE}) {
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent.bKeyDown = down;
        r.Event.KeyEvent.wRepeatCount = 1;
        r.Event.KeyEvent.uChar.UnicodeChar = c;
        r.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
        records.push_back(r);
      }
    }
    DWORD written = 0;
    ::WriteConsoleInputW(in_, records.data(), static_cast<DWORD>(records.size()), &written);
  }

  HANDLE in_ = INVALID_HANDLE_VALUE;
  DWORD original_ = 0;
  int fd_ = -1;
};

TEST_F(ConsoleTest, PasswordIsReadWithEchoOffAndTheModeRestored) {
  // Insert mode is a bit the reader never changes, so comparing against it shows untouched bits
  // come back as well.
  const DWORD before = ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT | ENABLE_INSERT_MODE;
  ASSERT_TRUE(::SetConsoleMode(in_, before));
  EXPECT_TRUE(IsTerminal(fd_));
  bool echoWasOff = false;
  std::thread typing([&] {
    echoWasOff = WaitForEchoOff();
    Type(L"s3cret wörd\r");
  });
  std::string password = ReadPassword(fd_);
  typing.join();
  EXPECT_TRUE(echoWasOff);
  EXPECT_EQ(password, "s3cret wörd");
  EXPECT_EQ(Mode(), before);
}

TEST_F(ConsoleTest, AFailedReadRestoresTheMode) {
  const DWORD before = ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT;
  ASSERT_TRUE(::SetConsoleMode(in_, before));
  // Ctrl-Z then Enter: the console's end of input, with nothing read.
  std::thread typing([&] {
    WaitForEchoOff();
    Type(L"\x1a\r");
  });
  std::string got;
  try {
    // The Ctrl-Z line makes ReadPassword throw; the exception is swallowed because only the
    // restored mode is under test.
    got = ReadPassword(fd_);
  } catch (const std::exception&) {
  }
  typing.join();
  EXPECT_EQ(Mode(), before);
}

TEST(ConsoleWindowsTest, PipesAreNoTerminal) {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  ASSERT_TRUE(::CreatePipe(&read, &write, nullptr, 0));
  int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(read), _O_RDONLY);
  EXPECT_FALSE(IsTerminal(fd));
  EXPECT_FALSE(IsTerminal(-1));
  ::_close(fd);
  ::CloseHandle(write);
}

}  // namespace
}  // namespace sdk::terminal
