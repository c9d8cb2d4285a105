/*
 * Backs the UI's message and question helpers. Each message is escaped (except in SayVerbatim),
 * coloured where needed and passed to Write. terminalUI sends it through one SharedWriter, which
 * it also hands to the tables and prompts it creates, so they all share one lock. A question
 * builds a Prompt on this UI's streams and resolves it into a local answer. The standard-stream
 * factories pick the input, the output and the input descriptor.
 */
#include "sdk/skyvar/terminal/ui.hpp"

#include <iostream>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "sdk/skyvar/terminal/console.hpp"

namespace sdk::terminal {

void UI::Ok() {
  // Goes through SayText, so the translated text is escaped like any other message.
  SayText(SuccessColor(i18n::T("OK")));
}

// Messages carry texts from the service, which must not drive the terminal
// (see EscapeControls); a file or pipe is often shown on one later, so this
// holds wherever the output goes.
void UI::SayText(const std::string& message) {
  Write(EscapeControls(message) + "\n");
}

void UI::SayVerbatim(std::string_view text) {
  // Unlike SayText, this applies no escaping, so the bytes arrive exactly as given.
  Write(std::string(text) + "\n");
}

// One write, so the three lines stay together.
void UI::FailedText(const std::string& message) {
  Write(FailureColor(i18n::T("FAILED")) + "\n" + EscapeControls(message) + "\n\n");
}

std::string UI::WarningText(const std::string& message) {
  return WarningColor(message);
}

std::string UI::AskText(const std::string& message, bool hideInput) {
  std::string answer;
  // With NoLoop, a failed read is not retried. As the tests show, an exhausted input throws
  // InputReadError.
  Prompt(message, PromptOptions{.HideInput = hideInput, .HideDefault = true, .NoLoop = true}).Resolve(answer);
  return answer;
}

bool UI::ConfirmText(bool defaultValue, const std::string& message) {
  // The preset default is what comes back when Resolve leaves the answer untouched, as it does on
  // an empty line.
  bool answer = defaultValue;
  Prompt(message, PromptOptions{.HideDefault = true, .NoLoop = true}).Resolve(answer);
  return answer;
}

int UI::SelectOneText(const std::vector<std::string>& choices, const std::string& message) {
  std::string answer;
  // This prompt asks again until a valid number is entered, and the answer is the chosen text.
  // With duplicate choices the first match wins. An empty answer matches nothing, giving -1.
  ChoicesPrompt(message, choices, PromptOptions{.HideDefault = true}).Resolve(answer);
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == answer) return static_cast<int>(i);
  return -1;
}

terminalUI::terminalUI(std::istream& in, std::ostream& out, int inFd)
    : in_(in), out_(std::make_shared<detail::SharedWriter>(out)), inFd_(inFd) {}

terminal::Prompt terminalUI::Prompt(std::string message, std::optional<PromptOptions> options) {
  return terminal::Prompt(std::move(message), {}, std::move(options), in_, out_, inFd_);
}

terminal::Prompt terminalUI::ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                           std::optional<PromptOptions> options) {
  return terminal::Prompt(std::move(message), std::move(choices), std::move(options), in_, out_, inFd_);
}

std::unique_ptr<terminal::Table> terminalUI::Table(std::vector<std::string> headers) {
  return std::make_unique<PrintableTable>(out_, std::move(headers));
}

std::ostream& terminalUI::Writer() {
  // Writes through this stream bypass the writer's lock.
  return out_->stream();
}

void terminalUI::Write(std::string_view text) {
  out_->Write(text);
}

std::unique_ptr<UI> NewStdUI() {
  return std::make_unique<terminalUI>(std::cin, std::cout, StdinFd);
}

std::unique_ptr<UI> NewStdErrUI() {
  // The line feed goes to standard error only when standard output left a line open and both
  // descriptors show on the same terminal.
  if (LeftLineOpen(std::cout) && SameTerminal(StdoutFd, StderrFd)) {
    std::cerr << '\n';
    std::cerr.flush();
  }
  return std::make_unique<terminalUI>(std::cin, std::cerr, StdinFd);
}

std::unique_ptr<UI> NewUI(std::istream& in, std::ostream& out) {
  // No descriptor is passed, so it stays -1 and passwords are read with echo.
  return std::make_unique<terminalUI>(in, out);
}

}  // namespace sdk::terminal
