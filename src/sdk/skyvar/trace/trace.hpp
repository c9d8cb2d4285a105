#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

// The process-wide trace output: where the HTTP traffic of a run is written
// when the user asks for it, with credentials masked.
namespace sdk::trace {

/// The mask that replaces every credential in a trace.
inline constexpr std::string_view privateDataPlaceholder = "[PRIVATE DATA HIDDEN]";

/// A trace output. Each call writes one whole message.
class Printer {
 public:
  virtual ~Printer() = default;
  /// Writes `message`; an output that writes lines ends it with a line feed if it lacks one.
  virtual void Print(std::string_view message) = 0;
  /// Writes the formatted message.
  template <class... Args>
  void Printf(fmt::format_string<Args...> format, Args&&... args) {
    Print(fmt::format(format, std::forward<Args>(args)...));
  }
  /// Writes `message` followed by a line feed.
  void Println(std::string_view message) { Print(std::string(message) + "\n"); }
};

/// An output that holds something to release at the end of the run.
class Closer {
 public:
  virtual ~Closer() = default;
  /// Releases the output; throws std::system_error when that fails.
  virtual void Close() = 0;
};

/// A trace output that can be closed.
class PrinterCloser : public Printer, public Closer {};

/// The output that writes nothing.
class NullLogger : public Printer {
 public:
  void Print(std::string_view) override {}
};

/// The output every trace goes to at the moment of writing; the null output
/// until the run installs the user's choice.
std::shared_ptr<Printer> Logger();

/// Replaces the output; the run does this once, before its first request.
void SetLogger(std::shared_ptr<Printer> logger);

/// The output for a trace setting, compared without regard to case: "" or
/// "false" writes nothing, "true" writes to the standard error stream, any
/// other text is a file path (used as given) that the trace is appended to.
std::shared_ptr<Printer> NewLogger(const std::string& setting);

/// Output appended to the file at `path`, created with permission 0600 when
/// missing. Never fails: when the file cannot be opened it says so on the
/// standard error stream and traces there instead.
std::shared_ptr<PrinterCloser> NewFileLogger(const std::string& path);

/// `text` with credentials masked: the values of Authorization and X-Auth*
/// header lines; name=value pairs whose name ends in password, token, apikey,
/// passcode, private_key or _secret (the value runs to the next "&", blank or
/// line end); JSON string members whose key, its escapes read as a JSON reader
/// reads them, holds one of those words with no underscore after it (the whole
/// string, escapes and commas included), in JSON held escaped in a JSON string,
/// at any depth, as much as in JSON written plainly.
std::string Sanitize(std::string_view text);

}  // namespace sdk::trace
