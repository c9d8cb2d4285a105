/*
 * Turns a typed or std::any destination into a Destination and runs a question loop over it.
 * Resolve hands the Destination to Ask. Ask chooses AskValue for free answers or AskChoice for a
 * numbered list. Both loops call ReadAnswer, which writes the question and prompt sign through the
 * shared writer, reads a line or a hidden password, and echoes piped answers. Refusals from
 * parsing, ValidateFunc or the range check are either shown as a retry message before asking again
 * or, with NoLoop, rethrown to the caller.
 */
#include "sdk/skyvar/terminal/prompt.hpp"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <typeinfo>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "sdk/skyvar/terminal/console.hpp"

namespace sdk::terminal {
namespace detail {
namespace {

// When demangling fails or yields null, the raw name() is used. __cxa_demangle returns a malloc'ed
// buffer, so the unique_ptr frees it with std::free.
std::string Demangle(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : type.name();
}

// Shows the value the holder has now and stores converted answers back as a new T, so the held
// type never changes. The lambda keeps a reference to the holder, which must outlive the
// Destination.
template <PromptValue T>
Destination HolderDestination(std::any& holder) {
  Destination d = Describe(std::any_cast<const T&>(holder));
  d.typeName = "*interface {}";
  d.store = [&holder](const std::string& answer) { holder = Convert<T>(answer); };
  return d;
}

template <PromptValue... Ts>
std::optional<Destination> FromHolder(std::any& holder) {
  std::optional<Destination> found;
  (void)((holder.type() == typeid(Ts) ? (found = HolderDestination<Ts>(holder), true) : false) || ...);
  return found;
}

}  // namespace

// Lower-cases byte by byte, so only ASCII letters change case. "Yes" and "Y" both give true; an
// empty answer throws ErrInputNotBool.
bool ParseBool(const std::string& answer) {
  std::string lower;
  for (char c : answer) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "y" || lower == "yes") return true;
  if (lower == "n" || lower == "no") return false;
  throw ErrInputNotBool();
}

std::int64_t ParseSigned(const std::string& answer, std::int64_t min, std::int64_t max) {
  std::string_view digits = answer;
  // from_chars takes no '+', so it is skipped here. "+-5" is refused explicitly, because the
  // remaining "-5" would otherwise parse.
  if (digits.starts_with('+')) {
    digits.remove_prefix(1);
    if (digits.starts_with('-')) throw ErrInputNotNumber();
  }
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole answer must be consumed. "12abc" stops from_chars early and is refused. The limits
  // narrow the result to the destination: 300 against int8's -128..127 is refused.
  if (ec != std::errc() || end != digits.data() + digits.size() || value < min || value > max)
    throw ErrInputNotNumber();
  return value;
}

std::uint64_t ParseUnsigned(const std::string& answer, std::uint64_t max) {
  std::uint64_t value = 0;
  // No sign is handled here and from_chars accepts neither sign for unsigned types, so "-1" and
  // "+65535" both fail.
  auto [end, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), value);
  if (ec != std::errc() || end != answer.data() + answer.size() || value > max) throw ErrInputNotNumber();
  return value;
}

double ParseFloat(const std::string& answer, bool single) {
  // Leading white space is refused up front because strtod would skip it silently.
  if (answer.empty() || std::isspace(static_cast<unsigned char>(answer[0]))) throw ErrInputNotFloatNumber();
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(answer.c_str(), &end);
  if (end != answer.c_str() + answer.size()) throw ErrInputNotFloatNumber();
  // Too large for the destination is refused; too small rounds towards zero.
  if (errno == ERANGE && std::isinf(value)) throw ErrInputNotFloatNumber();
  // 1e39 is a finite double above float's maximum; for a float destination it is refused instead
  // of becoming infinity.
  if (single && std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
    throw ErrInputNotFloatNumber();
  return value;
}

Destination MakeDestination(std::any& holder) {
  if (!holder.has_value())
    throw std::runtime_error("invalid destination: pointer to an interface holding no value");
  // This list fixes the accepted held types. Plain char and every other type fall through to the
  // unknown-type error, which carries the demangled name.
  auto found = FromHolder<bool, signed char, short, int, long, long long, unsigned char, unsigned short,
                          unsigned, unsigned long, unsigned long long, float, double, std::string>(holder);
  if (!found)
    throw std::runtime_error("invalid destination: pointer to an interface of an unknown type " +
                             Demangle(holder.type()));
  return *found;
}

}  // namespace detail

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// Strips the six C white-space characters from both ends, which also drops the '\r' of CRLF input.
// An all-white-space line gives "", which the loops treat as an empty answer.
std::string Trim(const std::string& text) {
  auto first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string::npos) return "";
  auto last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

// The message shown before a single-value question is asked again.
std::string RetryMessage(const std::exception_ptr& refusal) {
  // Rethrows the stored refusal to pick a message by its type. Any other std::exception, such as a
  // ValidateFunc refusal, shows its own what().
  try {
    std::rethrow_exception(refusal);
  } catch (const ErrInputEmpty&) {
    return i18n::T("Please enter value.");
  } catch (const ErrInputNotNumber&) {
    return i18n::T("Please enter a valid number.");
  } catch (const ErrInputNotFloatNumber&) {
    return i18n::T("Please enter a valid floating number.");
  } catch (const ErrInputNotBool&) {
    return i18n::T("Please enter 'y', 'n', 'yes' or 'no'.");
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace

// A missing options value means every option takes its default.
Prompt::Prompt(std::string message, std::vector<std::string> choices, std::optional<PromptOptions> options,
               std::istream& reader, std::shared_ptr<detail::SharedWriter> writer, int readerFd)
    : message_(std::move(message)),
      choices_(std::move(choices)),
      options_(options.value_or(PromptOptions{})),
      reader_(reader),
      writer_(std::move(writer)),
      readerFd_(readerFd) {}

// A holder is refused for choices questions before anything is written. MakeDestination's errors
// come back prefixed with the message, as in "Q (invalid destination: ...)".
void Prompt::Resolve(std::any& destination) {
  if (!choices_.empty())
    throw std::runtime_error(message_ + " (unsupported destination type: *interface {})");
  detail::Destination d;
  try {
    d = detail::MakeDestination(destination);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(message_ + " (" + e.what() + ")");
  }
  Ask(d);
}

void Prompt::Ask(const detail::Destination& destination) {
  if (choices_.empty())
    AskValue(destination);
  else
    AskChoice(destination);
}

void Prompt::AskValue(const detail::Destination& d) {
  std::string question = message_;
  // Yes/no questions show [y/n] when Required, else the current value in capitals ([Y/n] for
  // true). Other kinds show the current value in parentheses unless Required; HideDefault drops
  // both.
  if (!options_.HideDefault) {
    if (d.kind == detail::Destination::Kind::Bool)
      question += options_.Required ? " [y/n]" : d.currentBool ? " [Y/n]" : " [y/N]";
    else if (!options_.Required)
      question += " (" + d.current + ")";
  }
  for (;;) {
    std::string answer = ReadAnswer(question);
    std::exception_ptr refusal;
    // An empty answer leaves the destination unchanged unless Required, in which case it is
    // refused like a wrong answer.
    if (answer.empty()) {
      if (!options_.Required) return;
      refusal = std::make_exception_ptr(ErrInputEmpty());
    } else {
      try {
        // ValidateFunc sees the trimmed text before conversion. store throws before assigning, so
        // a refused answer never changes the destination.
        if (options_.ValidateFunc) options_.ValidateFunc(answer);
        d.store(answer);
        return;
      } catch (const std::exception&) {
        refusal = std::current_exception();
      }
    }
    // With NoLoop the first refusal reaches the caller as its original exception type.
    if (options_.NoLoop) std::rethrow_exception(refusal);
    writer_->Write(FailureColor(RetryMessage(refusal)) + "\n");
  }
}

void Prompt::AskChoice(const detail::Destination& d) {
  // Only a std::string destination takes a choice; the refusal names the destination type, such as
  // "*int32".
  if (!d.plainText)
    throw std::runtime_error(message_ + " (unsupported destination type: " + d.typeName + ")");
  std::string question = message_;
  std::size_t defaultChoice = 0;
  // Choices are numbered from 1. The last choice equal to the current value becomes the shown
  // default; 0 means none and shows as "()".
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    question += fmt::format("\n{}. {}", i + 1, choices_[i]);
    if (choices_[i] == d.current) defaultChoice = i + 1;
  }
  question += i18n::T("\nEnter a number");
  if (!options_.HideDefault && !options_.Required)
    question += defaultChoice ? fmt::format(" ({})", defaultChoice) : " ()";
  auto count = static_cast<std::int64_t>(choices_.size());
  for (;;) {
    std::string answer = ReadAnswer(question);
    std::exception_ptr refusal;
    if (answer.empty()) {
      if (!options_.Required) return;
      refusal = std::make_exception_ptr(ErrInputEmpty());
    } else {
      try {
        // The full int64 range lets any parsable number reach the range check: with three choices,
        // "0" and "4" throw ErrInputOutOfRange, while "x" throws ErrInputNotNumber.
        auto n = detail::ParseSigned(answer, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max());
        if (n < 1 || n > count) throw ErrInputOutOfRange();
        d.store(choices_[static_cast<std::size_t>(n - 1)]);
        return;
      } catch (const std::runtime_error&) {
        refusal = std::current_exception();
      }
    }
    if (options_.NoLoop) std::rethrow_exception(refusal);
    writer_->Write(
        FailureColor(i18n::T("Please enter a number between 1 to {{.Count}}.", {{"Count", count}})) + "\n");
  }
}

std::string Prompt::ReadAnswer(const std::string& question) {
  writer_->Write(question + PromptColor(">") + " ");
  // The input counts as a terminal only with a descriptor that IsTerminal accepts. Otherwise
  // hidden input is read as an ordinary line.
  bool terminal = readerFd_ >= 0 && IsTerminal(readerFd_);
  std::string answer;
  try {
    if (options_.HideInput && terminal)
      answer = ReadPassword(readerFd_);
    else
      answer = ReadLine();
  } catch (const std::exception& e) {
    // When input is hidden or piped, a line feed ends the prompt line before the read failure
    // propagates.
    if (options_.HideInput || !terminal) writer_->Write("\n");
    throw InputReadError(i18n::T("Could not read from input: ") + e.what());
  }
  // The answer itself is never shown for hidden input; piped answers are
  // echoed so that a transcript shows them.
  if (options_.HideInput)
    writer_->Write("\n");
  else if (!terminal)
    writer_->Write(answer + "\n");
  return answer;
}

// One line without its line feed and without white space at either end.
// The end of input after some characters ends the line; with nothing read it
// is the read failure "EOF".
std::string Prompt::ReadLine() {
  std::string line;
  char c;
  while (reader_.get(c) && c != '\n') line += c;
  // bad() marks a stream failure, which is kept apart from the end of input.
  if (reader_.bad()) throw std::runtime_error("read error");
  if (reader_.eof() && line.empty()) throw std::runtime_error("EOF");
  return Trim(line);
}

Prompt NewPrompt(std::string message, std::optional<PromptOptions> options) {
  // Both factories read std::cin, write through a new SharedWriter over std::cout, and pass
  // StdinFd so terminal checks and hidden input apply to the real standard input.
  return Prompt(std::move(message), {}, std::move(options), std::cin,
                std::make_shared<detail::SharedWriter>(std::cout), StdinFd);
}

Prompt NewChoicesPrompt(std::string message, std::vector<std::string> choices,
                        std::optional<PromptOptions> options) {
  return Prompt(std::move(message), std::move(choices), std::move(options), std::cin,
                std::make_shared<detail::SharedWriter>(std::cout), StdinFd);
}

}  // namespace sdk::terminal
