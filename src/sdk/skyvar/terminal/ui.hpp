#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/skyvar/terminal/format.hpp"
#include "sdk/skyvar/terminal/prompt.hpp"
#include "sdk/skyvar/terminal/shared_writer.hpp"
#include "sdk/skyvar/terminal/table.hpp"

// Everything the program shows the user, and the questions it asks, pass
// through one UI over injected streams (the standard streams in the program,
// string streams in tests).
namespace sdk::terminal {

/// Terminal input and output.
///
/// The operations taking (format, values...) follow format.hpp: without
/// values the text is printed exactly as given (so translated and server
/// texts are always passed alone); with values it is a printf-style format.
///
///   ui.Say(T("Creating DNS record ...", {{"Domain", EntityNameColor(id)}}));
///   ui.Warn("%s", error);
///   if (!ui.Confirm(T("Are you sure?"))) return;
///
/// Every line is written whole and flushed, so lines from concurrent tasks
/// never mix; writes through Writer() are the caller's own and not guarded.
/// Control characters in messages and table cells (other than line feed and
/// tab) are shown escaped. A write failure is remembered on the stream
/// (output_state.hpp). Questions throw what Prompt::Resolve throws.
class UI {
 public:
  virtual ~UI() = default;

  /// Asks for a line of text (no default shown, no second try).
  template <typename... Values>
  std::string Ask(std::string_view format, const Values&... values) {
    return AskText(detail::Message(format, values...), false);
  }

  /// As Ask, the answer read without echo when the input is a terminal.
  template <typename... Values>
  std::string AskForPassword(std::string_view format, const Values&... values) {
    return AskText(detail::Message(format, values...), true);
  }

  /// A yes/no question without hint; an empty answer is no.
  template <typename... Values>
  bool Confirm(std::string_view format, const Values&... values) {
    return ConfirmText(false, detail::Message(format, values...));
  }

  /// A yes/no question without hint; an empty answer is `defaultValue`.
  template <typename... Values>
  bool ConfirmWithDefault(bool defaultValue, std::string_view format, const Values&... values) {
    return ConfirmText(defaultValue, detail::Message(format, values...));
  }

  /// "FAILED" in the failure colour, the message, and an empty line. Does not
  /// end the process.
  template <typename... Values>
  void Failed(std::string_view format, const Values&... values) {
    FailedText(detail::Message(format, values...));
  }

  /// The translated "OK" in the success colour.
  void Ok();

  /// The message and a line feed.
  template <typename... Values>
  void Say(std::string_view format, const Values&... values) {
    SayText(detail::Message(format, values...));
  }

  /// Asks to pick one of `choices` by number until a valid number or nothing
  /// is entered; the index of the first choice equal to the answer, -1 when
  /// the answer was left empty.
  template <typename... Values>
  int SelectOne(const std::vector<std::string>& choices, std::string_view format, const Values&... values) {
    return SelectOneText(choices, detail::Message(format, values...));
  }

  /// `text` exactly as given and a line feed, for output a program reads (JSON,
  /// which holds no raw control characters); everything else goes through Say.
  void SayVerbatim(std::string_view text);

  /// The message in the warning colour.
  template <typename... Values>
  void Warn(std::string_view format, const Values&... values) {
    SayText(WarningText(detail::Message(format, values...)));
  }

  /// A question reading from this UI's input and writing to its output.
  virtual terminal::Prompt Prompt(std::string message,
                                  std::optional<PromptOptions> options = std::nullopt) = 0;

  /// A choices question reading from this UI's input and writing to its output.
  virtual terminal::Prompt ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                         std::optional<PromptOptions> options = std::nullopt) = 0;

  /// A table on this UI's output.
  virtual std::unique_ptr<terminal::Table> Table(std::vector<std::string> headers) = 0;

  /// The output stream.
  virtual std::ostream& Writer() = 0;

 protected:
  /// Writes `text` whole.
  virtual void Write(std::string_view text) = 0;

 private:
  void SayText(const std::string& message);
  void FailedText(const std::string& message);
  static std::string WarningText(const std::string& message);
  std::string AskText(const std::string& message, bool hideInput);
  bool ConfirmText(bool defaultValue, const std::string& message);
  int SelectOneText(const std::vector<std::string>& choices, const std::string& message);
};

/// The UI over an input and an output stream.
class terminalUI final : public UI {
 public:
  /// `inFd` is the descriptor behind `in` (-1 when there is none): questions
  /// read passwords without echo only when it is a terminal.
  terminalUI(std::istream& in, std::ostream& out, int inFd = -1);

  terminal::Prompt Prompt(std::string message, std::optional<PromptOptions> options = std::nullopt) override;
  terminal::Prompt ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                 std::optional<PromptOptions> options = std::nullopt) override;
  std::unique_ptr<terminal::Table> Table(std::vector<std::string> headers) override;
  std::ostream& Writer() override;

 protected:
  void Write(std::string_view text) override;

 private:
  std::istream& in_;
  std::shared_ptr<detail::SharedWriter> out_;
  int inFd_;
};

/// The UI of the run: standard input and standard output.
std::unique_ptr<UI> NewStdUI();

/// A UI on standard error, for a failure told after output to standard
/// output. When standard output left a line open on the terminal standard
/// error shows on too, a line feed on standard error starts what it says on
/// a line of its own; standard output itself is left as it is.
std::unique_ptr<UI> NewStdErrUI();

/// A UI over any streams (string streams in tests).
std::unique_ptr<UI> NewUI(std::istream& in, std::ostream& out);

}  // namespace sdk::terminal
