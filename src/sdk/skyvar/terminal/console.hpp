#pragma once

#include <string>

// The console as the terminal package needs it. console_posix.cpp implements
// it with termios and signals.
namespace sdk::terminal {

/// The descriptors of the standard input, output and error.
inline constexpr int StdinFd = 0;
inline constexpr int StdoutFd = 1;
inline constexpr int StderrFd = 2;

/// Whether `fd` is open and refers to a terminal.
bool IsTerminal(int fd);

/// Whether `a` and `b` both refer to one and the same terminal, where what
/// is written to either shows on one screen.
bool SameTerminal(int a, int b);

/// Reads one line from the terminal `fd` without echo and returns it without
/// its line ending. The terminal's mode is restored afterwards. While it
/// waits, an interrupt (Ctrl-C) restores the mode and ends the process at once
/// with exit status 2. Throws std::system_error when the mode cannot be read
/// or set or the read fails, and std::runtime_error "EOF" at the end of input
/// with nothing read.
std::string ReadPassword(int fd);

/// Lets a write to a reader that has gone away (a closed pipe) fail with an
/// error the program reports, instead of ending the process by a signal.
void IgnoreBrokenPipe();

}  // namespace sdk::terminal
